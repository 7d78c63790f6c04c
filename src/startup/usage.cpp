/*
 * Builds the two texts as plain strings and leaves the printing to the caller. Neither function
 * needs a Runtime or a screen, so both can be answered before anything is set up.
 */
#include "startup/usage.h"

namespace reelix {

// One literal in adjacent pieces, joined with nothing between them: each piece has to carry its
// own "\n", or two lines run together. Explanations of switches and words start after 17
// characters, those of the environment variables after 18; a form too long for that, such as
// "--lend TAPE NAME", stands on a line of its own with its explanation below. The slash switches
// are also listed by show_syntax_screen, in its own wording and with "\r\n" ends, so a switch
// added or changed here has to be changed there too.
std::string usage_text() {
  return "Usage: reelix [/B] [/S] [/F] [/C] [/DRIVE=D:]\n"
         "       reelix --export FILE [/DRIVE=D:]\n"
         "       reelix --import [--replace] FILE [/DRIVE=D:]\n"
         "       reelix --loans | --summary [/DRIVE=D:]\n"
         "       reelix --lend TAPE NAME [/DRIVE=D:]\n"
         "       reelix --return TAPE [/DRIVE=D:]\n"
         "       reelix --help | --version\n"
         "\n"
         "Keeps the catalogue of a home video-tape collection: MOVIE.DAT and its four\n"
         "indexes in the current folder. Without one of the words below (--export ...) it\n"
         "runs full screen.\n"
         "\n"
         "  /B             black and white (color disabled)\n"
         "  /S             sound effects disabled\n"
         "  /F             eliminate flicker (snow); kept for compatibility\n"
         "  /C             shadows drawn by clearing, if screens are not clearing properly\n"
         "  /DRIVE=D:      use the catalogue in the root folder of drive D: (REELIX_DRIVES)\n"
         "  --export FILE  write every entry in title order to FILE as CSV, one row each\n"
         "                 under a header row of the field names (- : standard output)\n"
         "  --import FILE  add the entries of such a CSV to the catalogue, or none of them\n"
         "                 when a row is not one the record form would take (- : standard\n"
         "                 input); columns are found by their header, in any order and case\n"
         "  --import --replace FILE\n"
         "                 make the catalogue exactly the entries of FILE, or leave it\n"
         "                 as it was\n"
         "  --loans        list the tapes out, oldest loan first: tape, borrower, since,\n"
         "                 days, and the title of the tape's first entry in title order\n"
         "  --lend TAPE NAME\n"
         "                 record that NAME (up to 30 characters) has TAPE from today;\n"
         "                 every entry on that tape is on loan with it (LOANS.DAT)\n"
         "  --return TAPE  record that TAPE came back today; the loan stays as history\n"
         "  --summary      the collection at a glance, one \"name: value\" a line\n"
         "  --help         print this text and exit\n"
         "  --version      print the version and exit\n"
         "\n"
         "Switches start with a slash and go in upper or lower case, at most five of them.\n"
         "CSV files are UTF-8. The words leave the screen alone; --export, --import,\n"
         "--lend and --return say what they did in one line on standard error, and a\n"
         "tape already out, not out or on no entry is refused with status 1.\n"
         "\n"
         "Environment:\n"
         "  REELIX_DRIVES   drive letters for /DRIVE=, as A=/media/floppy,D=/srv/tapes\n"
         "  REELIX_SOUND    off: never use the sound card\n"
         "  REELIX_PRINTER  where listings print: cups (the default queue), cups:NAME,\n"
         "                  or the path of a printer device or a file\n"
         "\n"
         "The manual page, reelix(1), tells more.\n";
}

// REELIX_VERSION must expand to a string literal, since it is joined to its neighbours at compile
// time. PUBLIC_M builds the "v" form for the screens from the same macro, so the two agree.
std::string version_line() {
  return "reelix " REELIX_VERSION "\n";
}

}  // namespace reelix
