/*
 * Pins down how passwords are hashed and verified with bcrypt. Hashing gives a new salted string
 * each time; verifying answers true or false for a readable hash and an error for text that is not
 * one. The tests also fix the limits that bcrypt brings with it: the 72 bytes that count, the
 * accepted version prefixes and the zero byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "users/passwords.h"

namespace korvel::users {
namespace {

TEST(Passwords, HashIsBcrypt2bCost12AndVerifies) {
  auto first = hash_password("رمز-secret");
  auto second = hash_password("رمز-secret");
  ASSERT_TRUE(first.has_value()) << first.error();
  ASSERT_TRUE(second.has_value()) << second.error();
  // 7 characters of version and cost, 22 of salt and 31 of digest make 60.
  EXPECT_EQ(first->size(), 60u);
  EXPECT_TRUE(first->starts_with("$2b$12$")) << *first;
  EXPECT_NE(*first, *second) << "every hash has a fresh salt";

  EXPECT_EQ(verify_password("رمز-secret", *first), Result<bool>(true));
  // Differs from the hashed password only in the case of its last letter.
  EXPECT_EQ(verify_password("رمز-secreT", *first), Result<bool>(false));
  EXPECT_EQ(verify_password("", *first), Result<bool>(false));
}

TEST(Passwords, OnlyTheFirst72BytesCount) {
  const std::string head(72, 'k');
  auto hash = hash_password(head + "tail one");
  ASSERT_TRUE(hash.has_value()) << hash.error();
  // Both phrases share their first 72 bytes, so the different tails do not matter.
  EXPECT_EQ(verify_password(head + "another tail", *hash), Result<bool>(true));
  // One byte short of the limit, so a byte that counts is missing.
  EXPECT_EQ(verify_password(head.substr(0, 71), *hash), Result<bool>(false));
  // Far beyond what the hashing library takes in one phrase.
  EXPECT_EQ(verify_password(head + std::string(1000, 'z'), *hash), Result<bool>(true));
}

TEST(Passwords, AcceptsTheOtherBcryptVersions) {
  // The same digest under $2a$ and $2y$ (bcrypt's own test vector for "U*U").
  const std::string digest = "$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW";
  EXPECT_EQ(verify_password("U*U", "$2a" + digest), Result<bool>(true));
  EXPECT_EQ(verify_password("U*U", "$2y" + digest), Result<bool>(true));
  EXPECT_EQ(verify_password("U*V", "$2b" + digest), Result<bool>(false));
}

TEST(Passwords, TextThatIsNotABcryptHashIsAnError) {
  const char* not_bcrypt[] = {
      "",
      "plain-password",
      "$1$saltsalt$qjXMvbEw8oaL.CzflDugX/",                                      // MD5-crypt
      "$6$saltsalt$5B8vYYiY.CVt1RlTTf8KbXBH3hsxY/GNooZF2pQmrOeLuRlBcVJ/eGO5mA",  // SHA-512-crypt, cut
      "$2x$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",            // the flawed variant
      "$2b$03$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOeW",            // cost below 4
      "$2b$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOe",             // one short
      "$2b$05$CCCCCCCCCCCCCCCCCCCCC.E5YPO9kmyuRGyh0XouQYb4YMJKvyOe!",            // not base-64
  };
  // Each entry must give an error rather than false, so that a damaged stored hash is not taken
  // for a wrong password.
  for (const char* hash : not_bcrypt) {
    auto verified = verify_password("U*U", hash);
    ASSERT_FALSE(verified.has_value()) << hash;
    EXPECT_TRUE(verified.error().starts_with("Password verification error: ")) << verified.error();
  }
}

TEST(Passwords, AZeroByteIsRefusedWhenHashingAndNeverMatches) {
  // The length is given because a string built from the literal alone would end at the zero byte.
  auto hash = hash_password(std::string("ab\0cd", 5));
  ASSERT_FALSE(hash.has_value());
  EXPECT_TRUE(hash.error().starts_with("Failed to hash password: ")) << hash.error();

  auto stored = hash_password("ab");
  ASSERT_TRUE(stored.has_value());
  // If the phrase were cut at its zero byte, it would become "ab" and match this hash.
  EXPECT_EQ(verify_password(std::string("ab\0cd", 5), *stored), Result<bool>(false));
}

}  // namespace
}  // namespace korvel::users
