/*
 * Wraps CLI11 so that errors come out as one line in a common wording. The option builders take
 * each value as text and check it with the decimal parsers, throwing a refusal when it does not
 * fit. parse catches what CLI11 throws and hands it to end_with, which prints it through the
 * formatter that word_errors installed and picks the status.
 */
#include "usage/usage.h"

#include "usage/decimal.h"

namespace usage {

namespace {

std::string program_of(const CLI::App* app) {
  // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the whole name is kept;
  // "bin/tool" gives "tool".
  const std::string name = app->get_name();
  return name.substr(name.rfind('/') + 1);
}

// The message CLI11 gives, worded as the rest of ours: the option or argument first, then what
// is wrong with it.
std::string worded(const CLI::App* app, const CLI::Error& error) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // "The following argument(s) was/were not expected: ARGS"
    const auto colon = what.find(": ");
    return (colon == std::string::npos ? what : what.substr(colon + 2)) +
           ": not an option or argument " + program_of(app) + " takes";
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr ||
      dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    // "NAME: 1 required TYPE missing", "NAME is required": what the option takes, from itself.
    const std::string name = what.substr(0, what.find_first_of(": "));
    // The no-throw lookup gives null for an unknown name, and CLI11's own text is then used.
    const CLI::Option* option = app->get_option_no_throw(name);
    if (option != nullptr && dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
      return name + " is missing: " + option->get_description();
    }
    if (option != nullptr) {
      const std::string type = option->get_type_name();
      return name + ": needs " + (type.empty() ? "a value" : type) + ", and none was given";
    }
  }
  return what;
}

}  // namespace

void word_errors(CLI::App& app) {
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    return program_of(failed) + ": " + worded(failed, error) + " (see --help)\n";
  });
}

int end_with(const CLI::App& app, const CLI::ParseError& error) {
  const int status = app.exit(error);  // prints the help, the version or the error
  // CLI11 has a separate exit code for each kind of error; all nonzero ones become 2.
  return status == 0 ? 0 : kUsageStatus;
}

std::optional<int> parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    // CLI11 throws for --help and --version too, so they also leave here, with status 0.
    return end_with(app, error);
  }
  return std::nullopt;
}

CLI::ValidationError refusal(const std::string& option, const std::string& value,
                             const std::string& takes) {
  // CLI11 puts the name and ": " before the message itself.
  return CLI::ValidationError(option + " " + value, "takes " + takes);
}

CLI::Option* add_whole_number(CLI::App& app, const std::string& name, int& value, int min, int max,
                              const std::string& takes, const std::string& description) {
  // Refusals quote only the first spelling: "--size,-s" gives "--size".
  const std::string option = name.substr(0, name.find(','));
  // The callback keeps a reference to value, which must outlive parsing; without the option, value
  // stays as it was.
  return app.add_option_function<std::string>(
      name,
      [&value, min, max, takes, option](const std::string& text) {
        const auto number = decimal_integer(text);
        // The range is checked in long long before narrowing, so 4294967297 is refused instead of
        // wrapping to 1.
        if (!number || *number < min || *number > max) throw refusal(option, text, takes);
        value = static_cast<int>(*number);
      },
      description);
}

CLI::Option* add_number(CLI::App& app, const std::string& name, double& value, double min,
                        double max, const std::string& takes, const std::string& description) {
  const std::string option = name.substr(0, name.find(','));
  return app.add_option_function<std::string>(
      name,
      [&value, min, max, takes, option](const std::string& text) {
        const auto number = decimal_number(text);
        if (!number || !(*number >= min && *number <= max)) throw refusal(option, text, takes);
        value = *number;
      },
      description);
}

}  // namespace usage
