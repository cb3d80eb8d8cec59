#pragma once
// The engine log: information, warnings and errors, to standard error and to a log file in the
// data folder. Rich-text colour tags are kept in the file and dropped on a terminal.
#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  // Where the file copy goes (usually <data folder>/quarvel.log); empty closes it. The file is
  // capped at a megabyte: past that it becomes "<path>.1" and a fresh file starts.
  static void SetFile(const std::string& path);
  // Standard error is on by default; --log sends the log to standard output instead.
  static void SetConsole(bool toStderr, bool toStdout);
  // Tests listen to the log; returns an id for RemoveListener.
  using Listener = std::function<void(LogLevel, const std::string&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);

  // "<color=#FF0000>x</color>" -> "x" (also <b>, <i>, <size=..>).
  static std::string StripRichText(std::string_view text);
};

}  // namespace eng
