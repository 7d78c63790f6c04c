/*
 * Pins the two ways of comparing texts: equals, which follows the exact setting, and
 * exactly_equals, which takes no settings at all. The last test ties them to a real run, because
 * the start-up settings leave exact off and so choose the loose rule.
 */
#include "services/compare.h"

#include <gtest/gtest.h>

#include "services/settings.h"
#include "support/headless_runtime.h"

namespace reelix {
namespace {

TEST(Compare, EqualsBeginsWithUnlessExact) {
  struct Case {
    const char* a;
    const char* b;
    bool loose;  // exact comparison off
    bool exact;  // exact comparison on
  };
  // Loose comparison stops at the end of the right-hand text, so an empty right side matches
  // anything, but a longer one fails even if its surplus is blank. Exact comparison disregards
  // trailing blanks on both sides; leading blanks and case count either way.
  const Case cases[] = {
      {"ABCD", "AB", true, false}, {"AB", "ABCD", false, false}, {"AB", "", true, false},
      {"", "", true, true},        {"AB  ", "AB", true, true},   {"AB", "AB  ", false, true},
      {"ab", "AB", false, false},  {" AB", "AB", false, false},  {"AB", "AB", true, true},
  };
  Settings loose, exact;
  exact.exact = true;
  for (const Case& c : cases) {
    EXPECT_EQ(equals(loose, c.a, c.b), c.loose) << c.a << " = " << c.b;
    EXPECT_EQ(equals(exact, c.a, c.b), c.exact) << c.a << " = " << c.b << " exact";
  }
}

TEST(Compare, DoubleEqualsIsAlwaysExact) {
  EXPECT_TRUE(exactly_equals("AB  ", "AB"));
  EXPECT_TRUE(exactly_equals("AB", "AB  "));
  EXPECT_FALSE(exactly_equals("ABCD", "AB"));
  EXPECT_FALSE(exactly_equals(" AB", "AB"));
  EXPECT_TRUE(exactly_equals("   ", ""));
}

TEST(GlobalSettings, StartUpSettingsAreMade) {
  testing::HeadlessRuntime h;
  apply_global_settings(h.rt);
  const Settings& s = h.rt.settings;
  EXPECT_FALSE(s.bell);
  EXPECT_FALSE(s.scoreboard);
  EXPECT_TRUE(s.confirm);
  EXPECT_FALSE(s.exact);
  EXPECT_TRUE(s.intensity);
  EXPECT_FALSE(s.escape);
  EXPECT_FALSE(s.break_key);
  // The comparison then runs over the right-hand value's length only.
  EXPECT_TRUE(equals(s, "ABCD", "AB"));
}

}  // namespace
}  // namespace reelix
