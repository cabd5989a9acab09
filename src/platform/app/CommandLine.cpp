/*
 * Turns the argument list into a CommandLine, guided by a single table of options that also
 * supplies the help text. parse_command_line() looks each argument up in the table, finds its
 * value and runs the entry's apply function, which writes into the result. Value parsers throw
 * BadValue, which is caught there and becomes an Error result naming the option. Parsing stops at
 * the first error, and an option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace dl {
namespace {

// Holds just the complaint about the value; parse_command_line() puts the option's name in front.
struct BadValue {
    std::string reason;
};

// Accepts text only if all of it is one number within min and max, both included. from_chars stops
// quietly at the first odd character, so the check on end is what turns down "10px"; it also takes
// no leading space or plus sign.
template <class Int>
Int parse_whole(std::string_view text, Int min, Int max, const char* what) {
    Int v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        throw BadValue{std::string("expected ") + what + ", got \"" + std::string(text) + "\""};
    return v;
}

// Splits at the first lowercase x, so "1280x720" gives 1280 and 720, while "1x2x3" fails because
// "2x3" is not a number.
void parse_size(std::string_view text, AppOptions& o) {
    const auto x = text.find('x');
    const char* what = "WIDTHxHEIGHT with both from 1 to 16384";
    if (x == std::string_view::npos) throw BadValue{std::string("expected ") + what + ", got \"" + std::string(text) + "\""};
    try {
        o.width = parse_whole<int>(text.substr(0, x), 1, 16384, what);
        o.height = parse_whole<int>(text.substr(x + 1), 1, 16384, what);
    } catch (const BadValue&) {
        // Thrown anew so the message quotes the whole text: "1280x0" is reported in full, not as
        // "0".
        throw BadValue{std::string("expected ") + what + ", got \"" + std::string(text) + "\""};
    }
}

// One row of the table. The value text is a placeholder for help and error messages, and its
// presence is what makes the option require a value.
struct OptionSpec {
    const char* name;
    const char* value;  // nullptr for a switch
    const char* help;
    std::function<void(std::string_view value, CommandLine&)> apply;
};

// Built once, on first use. The order of the rows is the order of the help lines, and a new row is
// enough for an option to be both parsed and listed.
const std::vector<OptionSpec>& option_specs() {
    static const std::vector<OptionSpec> specs = {
        {"--headless", nullptr, "run without a window or audio device, at a fixed 1/60 s per frame",
         [](std::string_view, CommandLine& c) { c.options.headless = true; }},
        {"--data-dir", "DIR", "folder of the saved data (default $DRIFTLINE_DATA_DIR, $XDG_DATA_HOME/driftline)",
         [](std::string_view v, CommandLine& c) { c.options.data_dir = std::string(v); }},
        {"--content", "DIR", "content folder (default $DRIFTLINE_CONTENT, else found next to the program)",
         [](std::string_view v, CommandLine& c) { c.options.content_dir = std::string(v); }},
        {"--scene", "NAME", "scene to start in (default Start)",
         [](std::string_view v, CommandLine& c) { c.options.scene = std::string(v); }},
        {"--script", "FILE|-", "run automation commands from FILE, or from standard input with -",
         [](std::string_view v, CommandLine& c) { c.options.script = std::string(v); }},
        {"--frames", "N", "run N frames (after the script, if one is given), then exit",
         [](std::string_view v, CommandLine& c) {
             c.options.frames = parse_whole<long long>(v, 0, std::numeric_limits<long long>::max(), "a whole number of frames");
         }},
        {"--screenshot", "FILE", "write a PNG of the last frame to FILE",
         [](std::string_view v, CommandLine& c) { c.options.screenshot = std::string(v); }},
        {"--size", "WxH", "window size in pixels (default 1280x720)",
         [](std::string_view v, CommandLine& c) { parse_size(v, c.options); }},
        {"--fullscreen", nullptr, "start in full screen",
         [](std::string_view, CommandLine& c) { c.options.fullscreen = true; }},
        {"--keyboard", nullptr, "drive with the keyboard instead of the on-screen controls",
         [](std::string_view, CommandLine& c) { c.options.keyboard = true; }},
        {"--offline", nullptr, "behave as if no network is reachable",
         [](std::string_view, CommandLine& c) { c.options.online = false; }},
        {"--online", nullptr, "behave as if a network is reachable",
         [](std::string_view, CommandLine& c) { c.options.online = true; }},
        {"--lang", "CODE", "language code (default from the locale: en, tr, ...)",
         [](std::string_view v, CommandLine& c) { c.options.lang = std::string(v); }},
        {"--seed", "N", "seed of the random generator (default 1, so runs repeat)",
         [](std::string_view v, CommandLine& c) {
             // For an unsigned type from_chars does not accept a minus sign, so "-1" is an error
             // rather than a huge seed.
             c.options.seed = parse_whole<std::uint64_t>(v, 0, std::numeric_limits<std::uint64_t>::max(), "a whole number");
         }},
        {"--demo", nullptr, "start in demo mode",
         [](std::string_view, CommandLine& c) { c.options.demo = true; }},
        {"--replay", "FILE", "watch a saved replay (Space pause, Left/Right seek, Up/Down speed, C camera, Escape quit)",
         [](std::string_view v, CommandLine& c) { c.options.replay = std::string(v); }},
        {"--record", "FILE", "at exit, save the drive on the last map as a replay file",
         [](std::string_view v, CommandLine& c) { c.options.record = std::string(v); }},
        {"--help", nullptr, "show this list and exit",
         [](std::string_view, CommandLine& c) { c.action = CommandLineAction::Help; }},
        {"--version", nullptr, "show the version and exit",
         [](std::string_view, CommandLine& c) {
             // Help wins over Version whichever comes first, since --help sets its action without
             // looking.
             if (c.action != CommandLineAction::Help) c.action = CommandLineAction::Version;
         }},
    };
    return specs;
}

const OptionSpec* find_spec(std::string_view name) {
    for (const auto& s : option_specs())
        if (name == s.name) return &s;
    return nullptr;
}

}  // namespace

// Neither --help nor --version ends the loop, so a bad argument after them still gives an Error.
CommandLine parse_command_line(const std::vector<std::string>& args) {
    CommandLine result;
    auto fail = [&](std::string message) {
        result.action = CommandLineAction::Error;
        result.error = std::move(message);
        return result;
    };
    bool said_online = false, said_offline = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::optional<std::string_view> inline_value;
        // Only the first '=' splits, so a value may hold more of them: "--script=a=b" gives "a=b".
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inline_value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        const OptionSpec* option = find_spec(arg);
        if (!option) {
            // A lone "-" is not treated as an option here, so it is reported as an unexpected
            // argument.
            if (arg.starts_with("-") && arg != "-") return fail("unknown option \"" + std::string(arg) + "\"");
            return fail("unexpected argument \"" + std::string(arg) + "\"");
        }
        std::string_view value;
        if (option->value) {
            if (inline_value) {
                value = *inline_value;
            } else if (i + 1 < args.size()) {
                // The next argument is taken as it stands, even with a leading dash, which is what
                // lets "--script -" mean standard input. Moving i on keeps it from being read as
                // an option.
                value = args[++i];
            } else {
                return fail(std::string(option->name) + " needs a value (" + option->value + ")");
            }
            // Catches both "--scene=" and an empty next argument.
            if (value.empty()) return fail(std::string(option->name) + " needs a value (" + option->value + ")");
        } else if (inline_value) {
            return fail(std::string(option->name) + " takes no value");
        }
        try {
            option->apply(value, result);
        } catch (const BadValue& bad) {
            return fail(std::string(option->name) + ": " + bad.reason);
        }
        // options.online remembers only the last switch, so these flags are needed to notice that
        // both were given, in either order.
        said_online = said_online || arg == "--online";
        said_offline = said_offline || arg == "--offline";
    }
    if (said_online && said_offline) return fail("--offline and --online cannot both be given");
    return result;
}

std::string help_text() {
    std::string text = "usage: driftline [options]\n";
    for (const auto& s : option_specs()) {
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : "");
        // Pads the left column to 24 characters: "  --seed N" is 10 long and gets 14 spaces. A
        // longer entry still gets two spaces before its help.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        text += left + s.help + "\n";
    }
    return text;
}

}  // namespace dl
