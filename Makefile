# make        builds (after setting the machine up).
# make run    sets the machine up, builds, and starts the app on its own MariaDB.
# make test   sets the machine up, builds, and runs every test.
# Without make: ./korvel run, ./korvel test (they install make first).
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: build setup run test clean

build: setup
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

setup:
	bash scripts/setup.sh

run: build
	$(BUILD)/src/korvel

# The end-to-end groups drive a real window and may be tried a second time; the other
# tests get one try.
test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -LE e2e
	cd $(BUILD) && ctest --output-on-failure -L e2e --repeat until-pass:2

clean:
	rm -rf $(BUILD)
