#pragma once
// The warnings and errors logged while one of these lives, or every line holding a text (such as
// the death lines, " died by ").
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.hpp"

namespace trucktest {

class LogLines {
 public:
  LogLines()
      : id_(eng::Log::AddListener([this](eng::LogLevel level, const std::string& line) {
          if (level != eng::LogLevel::Info) lines.push_back(line);
        })) {}
  explicit LogLines(std::string holding)
      : id_(eng::Log::AddListener([this, holding = std::move(holding)](eng::LogLevel, const std::string& line) {
          if (line.find(holding) != std::string::npos) lines.push_back(line);
        })) {}
  ~LogLines() { eng::Log::RemoveListener(id_); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // The lines that hold the text.
  std::vector<std::string> With(const std::string& text) const {
    std::vector<std::string> out;
    for (const std::string& line : lines)
      if (line.find(text) != std::string::npos) out.push_back(line);
    return out;
  }

  std::vector<std::string> lines;

 private:
  int id_;
};

}  // namespace trucktest
