/*
 * Runs dos_error_number over a table in which several errno values share one DOS number and EIO,
 * the one without a mapping, comes back unchanged.
 */
#include "errors/dos_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace reelix {
namespace {

TEST(DosErrorNumber, MapsErrnoToTheNumberDosGivesAndKeepsTheRest) {
  struct Case {
    int errno_value;
    int dos;
  };
  const Case cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3}, {EMFILE, 4}, {ENFILE, 4},  {EACCES, 5},
      {EPERM, 5},  {EROFS, 5},   {EISDIR, 5}, {ENOSPC, 39}, {EIO, EIO},
  };
  for (const Case& c : cases) EXPECT_EQ(dos_error_number(c.errno_value), c.dos) << c.errno_value;
}

}  // namespace
}  // namespace reelix
