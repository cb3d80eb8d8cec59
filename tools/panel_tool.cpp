// Applies the panel asset's bulk commands to a shipped inventory file, in the order given, and
// writes the file back:
//     panel_tool content/Panels/DefaultPanel.json SetMaxAdCounts SetMoreCounts
//     panel_tool --list
// A file that does not read, or a name that is no command, changes nothing and fails the run.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Files.hpp"
#include "engine/core/Json.hpp"
#include "truck/inventory/PanelScriptable.hpp"

namespace {

int Usage() {
  std::cerr << "usage: panel_tool FILE COMMAND...   or   panel_tool --list\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (std::string_view name : PanelScriptable::CommandNames()) std::cout << name << "\n";
    return 0;
  }
  if (argc < 3) return Usage();
  const std::string path = argv[1];
  const std::optional<std::string> text = eng::ReadWholeFile(path);
  if (!text) {
    std::cerr << "panel_tool: cannot read " << path << "\n";
    return 1;
  }
  PanelScriptable panel;
  if (!eng::FromJson(*text, panel, path)) {
    std::cerr << "panel_tool: " << path << " is not a panel asset\n";
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    if (!panel.RunCommand(argv[i])) {
      std::cerr << "panel_tool: no command " << argv[i] << " (panel_tool --list names them); nothing written\n";
      return 1;
    }
  }
  // The shipped assets are kept readable: one key a line, in the records' field order. Written
  // beside the file and moved over it, so a failed write leaves the asset as it was.
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << nlohmann::ordered_json::parse(eng::ToJson(panel)).dump(1) << "\n";
    if (!out) {
      std::cerr << "panel_tool: cannot write " << temp << "\n";
      std::remove(temp.c_str());
      return 1;
    }
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    std::cerr << "panel_tool: cannot replace " << path << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  return 0;
}
