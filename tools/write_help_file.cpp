// Build-time tool: checks the plain-text help source and writes it as REELIX.HLP, the
// scrambled one-field dBASE III table the program reads.
//   reelix_write_help SOURCE OUTPUT
// Exits non-zero, writing nothing, when the source is not a valid help text.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "help/help_file.h"
#include "help/help_source.h"
#include "storage/fault.h"
#include "storage/table/table.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " SOURCE OUTPUT\n";
    return 2;
  }
  const std::filesystem::path source = argv[1];
  const std::filesystem::path output = argv[2];
  std::ifstream in(source, std::ios::binary);
  if (!in) {
    std::cerr << source.string() << ": cannot be read\n";
    return 1;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto lines = reelix::split_help_source(text);
  const auto problems = reelix::help_source_problems(lines);
  if (!problems.empty()) {
    for (const auto& p : problems) std::cerr << source.string() << ": " << p << '\n';
    return 1;
  }
  try {
    reelix::write_help_file(output, lines, reelix::host_today());
  } catch (const reelix::RuntimeFault& f) {
    std::cerr << output.string() << ": " << f.info << '\n';
    return 1;
  }
  return 0;
}
