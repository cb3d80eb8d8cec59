/*
 * Checks how command-line text becomes quarvel::Options: which values are accepted, what is
 * reported for a bad one and what an absent option leaves behind. The tests go through Parse,
 * which builds an argument array like the one main receives, so a case lists just the options
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.hpp"

namespace {

quarvel::Options Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "quarvel");
  std::vector<char*> argv;
  // The pointers refer to the strings inside args, so args must not grow or shrink from here until
  // ParseOptions returns.
  for (auto& a : args) argv.push_back(a.data());
  return quarvel::ParseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, NumbersMustReadWholeAndBeInRange) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
  };
  // A number with text after it is refused as a whole, not read up to the first bad character.
  // 9223372036854775807 is the largest signed 64-bit value and must still be taken as a seed.
  const Case cases[] = {
      {{"--frames", "12"}, true},
      {{"--frames", "0"}, true},
      {{"--frames", "12abc"}, false},
      {{"--frames", "1e3"}, false},
      {{"--frames", "-1"}, false},
      {{"--frames", ""}, false},
      {{"--frames", "99999999999999999999999"}, false},
      {{"--seconds", "2.5"}, true},
      {{"--seconds", "nan"}, false},
      {{"--seconds", "inf"}, false},
      {{"--seconds", "-0.5"}, false},
      {{"--seconds", "5s"}, false},
      {{"--seed", "0"}, true},
      {{"--seed", "9223372036854775807"}, true},
      {{"--seed", "-1"}, false},
      {{"--seed", "7x"}, false},
      {{"--frames"}, false},
      {{"--screen", "1080x2400"}, true},
      {{"--screen", "1080x"}, false},
      {{"--screen", "x2400"}, false},
      {{"--screen", "0x2400"}, false},
      {{"--screen", "1080*2400"}, false},
      {{"--screen", "1080x2400x3"}, false},
      {{"--banner", "120"}, true},
      {{"--banner", "0"}, true},
      {{"--banner", "-1"}, false},
      {{"--banner", "1001"}, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& a : c.args) name += a + " ";
    SCOPED_TRACE(name);
    const quarvel::Options o = Parse(c.args);
    EXPECT_EQ(o.errors.empty(), c.ok);
    if (!c.ok) {
      // One bad option gives exactly one error. The ASSERT also stops the test before errors[0] is
      // read from an empty list.
      ASSERT_EQ(o.errors.size(), 1u);
      EXPECT_NE(o.errors[0].find(c.args[0]), std::string::npos) << "the error names the option";
    }
  }
  const quarvel::Options o = Parse({"--frames", "12", "--seconds", "2.5", "--seed", "7"});
  EXPECT_EQ(o.frames, 12);
  EXPECT_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.seed, 7);
  const quarvel::Options phone = Parse({"--screen", "1080x2400", "--notch", "--banner", "120"});
  EXPECT_EQ(phone.screenSize, std::make_pair(1080, 2400));
  EXPECT_TRUE(phone.notch);
  EXPECT_EQ(phone.bannerHeight, 120);
  EXPECT_FALSE(Parse({}).notch);
}

TEST(Options, TheTimeServiceAddressIsLeftAloneUnlessGiven) {
  EXPECT_FALSE(Parse({}).timeUrl);
  EXPECT_EQ(Parse({"--time-url", "http://127.0.0.1:9/t"}).timeUrl, "http://127.0.0.1:9/t");
  EXPECT_EQ(Parse({"--time-url", ""}).timeUrl, "");
  // As the last argument the option has no value to take, which is an error and not the same as
  // leaving it out.
  EXPECT_FALSE(Parse({"--time-url"}).errors.empty());
}

}  // namespace
