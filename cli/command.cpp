#include "cli/command.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace novark::cli {
namespace {

constexpr std::string_view kProgram = "novark-cli";

// The options every command takes besides its own.
constexpr Option kCommonOptions[] = {
    {"json", "", "結果をJSONで出力する (1行に1オブジェクト)"},
    {"help", "", "この使い方を表示する"},
};

// -h is the one short option: the usual way to ask any program for help.
bool IsHelp(std::string_view arg) {
  return arg == "-h" || arg == "--help";
}

const Option* FindOption(const Command& command, std::string_view name) {
  for (std::span<const Option> options :
       {command.options, std::span<const Option>(kCommonOptions)}) {
    for (const Option& option : options) {
      if (option.name == name) return &option;
    }
  }
  return nullptr;
}

// The forms, two columns in: "novark-cli NAME synopsis", a long synopsis's
// further lines under its start, and below each, further in, what it does.
void AppendForms(std::string& out, const Command& command, bool descriptions) {
  const std::string lead = std::string(kProgram) + " " + std::string(command.name) + " ";
  for (const Form& form : command.forms) {
    out += "  " + lead;
    for (char c : form.synopsis) {
      out += c;
      if (c == '\n') out += std::string(2 + lead.size(), ' ');
    }
    out += '\n';
    if (descriptions) out += "      " + std::string(form.description) + "\n";
  }
}

// Labels and texts in two columns, the texts lined up.
void AppendTable(std::string& out,
                 const std::vector<std::pair<std::string, std::string_view>>& rows) {
  std::size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.first.size());
  for (const auto& [label, text] : rows) {
    out += "  " + label + std::string(width - label.size() + 2, ' ') + std::string(text) + "\n";
  }
}

std::string OptionLabel(const Option& option) {
  std::string label = (option.name == "help" ? "-h, --" : "--") + std::string(option.name);
  if (!option.value.empty()) label += " " + std::string(option.value);
  return label;
}

void AppendOptions(std::string& out, std::span<const Option> options) {
  std::vector<std::pair<std::string, std::string_view>> rows;
  for (const Option& option : options) rows.emplace_back(OptionLabel(option), option.help);
  AppendTable(out, rows);
}

std::string Usage(const Command& command) {
  std::string out = "使い方:\n";
  AppendForms(out, command, false);
  out += "詳しくは " + std::string(kProgram) + " " + std::string(command.name) + " --help\n";
  return out;
}

// The command's help: its forms, what each does, its arguments and options.
std::string CommandHelp(const Command& command) {
  std::string out = "使い方:\n";
  AppendForms(out, command, true);
  if (!command.arguments.empty()) {
    out += "引数:\n";
    std::vector<std::pair<std::string, std::string_view>> rows;
    for (const Argument& argument : command.arguments) {
      rows.emplace_back(std::string(argument.name), argument.help);
    }
    AppendTable(out, rows);
  }
  out += "オプション:\n";
  std::vector<Option> options(command.options.begin(), command.options.end());
  options.insert(options.end(), std::begin(kCommonOptions), std::end(kCommonOptions));
  AppendOptions(out, options);
  return out;
}

}  // namespace

Invocation::Invocation(const Command& command,
                       std::map<std::string, std::string, std::less<>> options,
                       std::vector<std::string> positional)
    : command_(&command), options_(std::move(options)), positional_(std::move(positional)) {}

std::optional<std::string> Invocation::Option(std::string_view name) const {
  auto it = options_.find(name);
  if (it == options_.end()) return std::nullopt;
  return it->second;
}

int Invocation::UsageError(std::string_view problem) const {
  std::fprintf(stderr, "%.*s %.*s: %.*s\n%s", static_cast<int>(kProgram.size()), kProgram.data(),
               static_cast<int>(command_->name.size()), command_->name.data(),
               static_cast<int>(problem.size()), problem.data(), Usage(*command_).c_str());
  return 2;
}

int RunCommand(const Command& command, const Args& args) {
  std::map<std::string, std::string, std::less<>> options;
  std::vector<std::string> positional;
  std::string error;  // the first problem; the line is read on for a request for help
  auto fail = [&error](std::string problem) {
    if (error.empty()) error = std::move(problem);
  };
  bool options_done = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!options_done && IsHelp(arg)) {
      std::fputs(CommandHelp(command).c_str(), stdout);
      return 0;
    }
    if (options_done || !arg.starts_with("--")) {
      if (positional.size() == command.arguments.size()) fail("余分な引数 '" + arg + "'");
      positional.push_back(arg);
      continue;
    }
    if (arg == "--") {
      options_done = true;
      continue;
    }
    std::string name = arg.substr(2);
    std::optional<std::string> value;
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    const Option* option = FindOption(command, name);
    if (option == nullptr) {
      fail("不明なオプション '--" + name + "'");
      continue;
    }
    if (option->value.empty()) {
      if (value) fail("'--" + name + "' は値を取りません");
      options[name] = "";
      continue;
    }
    if (!value) {
      if (i + 1 == args.size()) {
        fail("'--" + name + "' に値がありません");
        continue;
      }
      value = args[++i];
    }
    if (!options.emplace(name, *value).second) fail("'--" + name + "' が二度指定されています");
  }
  Invocation invocation(command, std::move(options), std::move(positional));
  if (!error.empty()) return invocation.UsageError(error);
  return command.run(invocation);
}

std::string ProgramUsage(std::span<const Command* const> commands) {
  std::string out = "使い方:\n";
  for (const Command* command : commands) AppendForms(out, *command, true);
  out += "すべてのコマンドで:\n";
  AppendOptions(out, kCommonOptions);
  out += "コマンドごとの説明: " + std::string(kProgram) + " COMMAND --help\n";
  return out;
}

std::optional<long> ParseCount(const std::string& text, long max) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (value > max) return std::nullopt;
  return value;
}

}  // namespace novark::cli
