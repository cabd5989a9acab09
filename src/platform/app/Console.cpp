/*
 * Carries out console lines against the running game. execute strips a line's comment and outer
 * blanks and wraps the rest in Words; dispatch picks a branch by the first word, and the branch
 * takes its own words from the same object in order. Faults travel as exceptions: a branch throws,
 * execute catches, and fail counts, logs and prints the message. Branches that run frames store
 * the frame loop's answer in keep_running_, which is how a quit request reaches run and ends the
 * script. Text is passed as views, so the caller's line must stay alive until execute returns.
 */
#include "app/Console.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <istream>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/Comparison.h"
#include "app/ObjectDump.h"
#include "app/ObjectFields.h"
#include "app/ObjectPath.h"
#include "audio/AudioSystem.h"
#include "core/Log.h"
#include "core/SceneChange.h"
#include "input/Input.h"
#include "prefs/PreferenceStore.h"
#include "render/Screenshot.h"
#include "services/Quit.h"

namespace dl {
namespace {

// By default dump throws on invalid UTF-8; this swaps the bad bytes for U+FFFD. It matters most in
// fail, which runs inside execute's catch block, where a second exception would escape to the
// caller.
constexpr auto kReplaceBadUtf8 = nlohmann::json::error_handler_t::replace;
// The longest run one `seconds` command may ask for: a day of game time.
constexpr int kMaxSeconds = 24 * 60 * 60;

// Carriage return counts as blank because std::getline leaves it on lines that end in CR LF.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// A '#' at the start or after a space begins a comment, unless it is inside double quotes.
std::string_view strip_comment(std::string_view line) {
    // Quotes are tracked wherever they stand, and a backslash hides the next character only inside
    // them. In get "/A #1" T.f # note the cut falls before the last #; in get /A#1 T.f there is
    // none, as no blank precedes the #. A quote left open keeps the rest of the line.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '\\') {
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (!quoted && c == '#' && (i == 0 || is_space(line[i - 1]))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// The number must fill the whole text: for 12x from_chars stops at the x, so end falls short and
// this throws. A leading plus or blank is refused too, and a value outside long long comes back as
// an error code and gives the same message.
long long whole_number(std::string_view text, const char* what) {
    long long v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw ConsoleError(std::string(what) + " must be a whole number, got \"" + std::string(text) + "\"");
    return v;
}

// Works like whole_number with one more check: from_chars reads inf and nan as valid numbers, and
// isfinite keeps them out of times and coordinates.
double real_number(std::string_view text, const char* what) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v))
        throw ConsoleError(std::string(what) + " must be a number, got \"" + std::string(text) + "\"");
    return v;
}

std::string json_line(const nlohmann::ordered_json& j) { return j.dump(-1, ' ', false, kReplaceBadUtf8); }

}  // namespace

// The words of one command: plain words split at spaces, "quoted words" read as JSON strings.
class Console::Words {
public:
    explicit Words(std::string_view text) : rest_(trim(text)) {}

    bool empty() const { return rest_.empty(); }

    std::string next(const char* what) {
        if (rest_.empty()) throw ConsoleError("missing " + std::string(what));
        std::string word;
        if (rest_.front() == '"') {
            // Looks for the closing quote, stepping over escaped characters so that \" does not
            // end the word. A backslash as the last character pushes i past the end, hence the >=
            // in the check below.
            std::size_t i = 1;
            for (; i < rest_.size() && rest_[i] != '"'; ++i)
                if (rest_[i] == '\\') ++i;
            if (i >= rest_.size()) throw ConsoleError("unterminated quote in " + std::string(what));
            // The slice includes both quotes, so the JSON parser handles the escapes. With
            // exceptions turned off, a bad escape gives a discarded value, which fails the
            // is_string test.
            const auto parsed = nlohmann::json::parse(rest_.substr(0, i + 1), nullptr, false);
            if (!parsed.is_string()) throw ConsoleError("bad quoted " + std::string(what));
            word = parsed.get<std::string>();
            rest_ = trim(rest_.substr(i + 1));
        } else {
            std::size_t i = 0;
            while (i < rest_.size() && !is_space(rest_[i])) ++i;
            word = std::string(rest_.substr(0, i));
            rest_ = trim(rest_.substr(i));
        }
        return word;
    }

    // Everything left, as written.
    std::string_view rest() {
        // Quotes and escapes are left alone here, unlike in next. Emptying rest_ lets a later
        // finish pass.
        const std::string_view r = rest_;
        rest_ = {};
        return r;
    }
    std::string_view required_rest(const char* what) {
        if (rest_.empty()) throw ConsoleError("missing " + std::string(what));
        return rest();
    }
    // A path that may be the whole rest of the line (no quotes needed when nothing follows).
    std::string last_path() {
        // A quoted path goes through next, so words after it remain for finish to reject. Without
        // quotes, press /Menu/Play Button takes /Menu/Play Button as the path.
        if (!rest_.empty() && rest_.front() == '"') return next("PATH");
        return std::string(required_rest("PATH"));
    }
    // The branches that use this call it before they act, so a line with extra words changes
    // nothing.
    void finish() {
        if (!rest_.empty()) throw ConsoleError("unexpected \"" + std::string(rest_) + "\" at the end");
    }

private:
    // Kept trimmed at both ends, so empty means no words are left. It points into the caller's
    // text.
    std::string_view rest_;
};

Console::Console(FrameLoop& frames, std::ostream& out) : frames_(frames), out_(out) {}

bool Console::run(const std::function<bool(std::string& line)>& next_line) {
    std::string line;
    // Counts from 1 in each run and includes blank and comment lines, so the number in an error
    // matches the line's place in the input.
    int number = 0;
    while (keep_running_ && next_line(line)) execute(line, ++number);
    // Input that ended because of a quit request stops the run too.
    if (quit_requested()) keep_running_ = false;
    return keep_running_;
}

bool Console::run(std::istream& in) {
    return run([&in](std::string& line) { return static_cast<bool>(std::getline(in, line)); });
}

bool Console::execute(std::string_view line, int line_number) {
    const std::string_view command_text = trim(strip_comment(line));
    if (command_text.empty()) return keep_running_;
    try {
        Words words(command_text);
        const std::string command = words.next("command");
        dispatch(command, words);
    } catch (const std::exception& e) {
        // ConsoleError and ValueError name the fault; anything else came from game code.
        fail(command_text, line_number, e.what());
    }
    return keep_running_;
}

void Console::fail(std::string_view command_text, int line_number, std::string_view message) {
    ++failures_;
    const std::string text = "script line " + std::to_string(line_number) + ": " + std::string(command_text) + ": " + std::string(message);
    log_line(text);
    print(json_line({{"error", text}}));
}

void Console::print(const std::string& line) {
    out_ << line << '\n';
    // Flushed at once so that a program reading through a pipe can have the answer before the next
    // command runs.
    out_.flush();
}

void Console::dispatch(const std::string& command, Words& words) {
    Engine& engine = frames_.engine();
    // Turns the finder's null result into an exception carrying its reason, so the branches can
    // use the reference without a check.
    auto object_at = [&](const std::string& path) -> GameObject& {
        std::string why;
        GameObject* go = find_by_console_path(engine.scene(), path, why);
        if (!go) throw ConsoleError(why);
        return *go;
    };

    if (command == "load") {
        const std::string name(words.required_rest("scene name"));
        // A name the script got wrong is the script's error; the game's loader would count it
        // against the content and end the run.
        if (!engine.content() || !engine.content()->has_scene(name)) throw ConsoleError("scene \"" + name + "\" not found");
        // Through the game's loader, as any other change of scene.
        const auto load = change_scene(name);
        // Runs frames until the load is done or has failed, so the next script line does not start
        // halfway through it. A quit ends the wait early.
        keep_running_ = frames_.run_until_loaded(*load);
        if (load->failed) throw ConsoleError(load->error);
    } else if (command == "frames") {
        const long long n = whole_number(words.next("frame count"), "the frame count");
        words.finish();
        if (n < 0) throw ConsoleError("the frame count must not be negative");
        keep_running_ = frames_.run_frames(n);
    } else if (command == "seconds") {
        const double s = real_number(words.next("seconds"), "the seconds");
        words.finish();
        if (s < 0) throw ConsoleError("the seconds must not be negative");
        // Beyond this the frame count overflows long before anyone waits for it.
        if (s > kMaxSeconds) throw ConsoleError("the seconds must be at most " + std::to_string(kMaxSeconds) + " (a day)");
        // At a fixed 60 frames a second, 0.5 becomes 30 frames. Without a fixed rate, frames run
        // until the engine's unscaled time has advanced by s.
        keep_running_ = frames_.run_seconds(s);
    } else if (command == "key") {
        const std::string action = words.next("down, up or press");
        const std::string name(words.required_rest("key name"));
        if (!Input::is_key_name(name)) throw ConsoleError("unknown key \"" + name + "\"");
        if (action == "down") input().press_key(name);
        else if (action == "up") input().release_key(name);
        else if (action == "press") input().tap_key(name);
        else throw ConsoleError("key takes down, up or press, not \"" + action + "\"");
    } else if (command == "touch") {
        const std::string action = words.next("down, move or up");
        // Checked before anything else is read, so the last else below can only mean up.
        if (action != "down" && action != "move" && action != "up")
            throw ConsoleError("touch takes down, move or up, not \"" + action + "\"");
        const long long id = whole_number(words.next("touch ID"), "the touch ID");
        const double x = real_number(words.next("X"), "X");
        const double y = real_number(words.next("Y"), "Y");
        words.finish();
        // Canvas units to the window's pixels.
        const Vec2 size = input().window_size();
        const float px = static_cast<float>(x * size.x / kCanvasWidth);
        const float py = static_cast<float>(y * size.y / kCanvasHeight);
        if (action == "down") input().touch_down(id, px, py);
        else if (action == "move") input().touch_move(id, px, py);
        else input().touch_up(id, px, py);
    } else if (command == "gamepad") {
        // Through the input state like a real pad, so a recording keeps it.
        const std::string action = words.next("add, remove, down, up or axis");
        const long long id = whole_number(words.next("gamepad ID"), "the gamepad ID");
        // Tested as a long long, before the cast to int could change an oversized value.
        if (id < 0 || id > 255) throw ConsoleError("the gamepad ID must be 0 to 255");
        const int pad = static_cast<int>(id);
        if (action == "add" || action == "remove") {
            words.finish();
            if (action == "add") input().add_gamepad(pad);
            else input().remove_gamepad(pad);
        } else if (action == "down" || action == "up") {
            const std::string name = words.next("button name");
            words.finish();
            if (!Input::is_gamepad_button_name(name)) throw ConsoleError("unknown gamepad button \"" + name + "\"");
            if (action == "down") input().press_gamepad_button(pad, name);
            else input().release_gamepad_button(pad, name);
        } else if (action == "axis") {
            const std::string name = words.next("axis name");
            const double v = real_number(words.next("axis value"), "the axis value");
            words.finish();
            if (!Input::is_gamepad_axis_name(name)) throw ConsoleError("unknown gamepad axis \"" + name + "\"");
            if (!(v >= -1 && v <= 1)) throw ConsoleError("the axis value must be -1 to 1");
            input().set_gamepad_axis(pad, name, static_cast<float>(v));
        } else {
            throw ConsoleError("gamepad takes add, remove, down, up or axis, not \"" + action + "\"");
        }
    } else if (command == "press" || command == "release" || command == "click") {
        const std::string path = words.last_path();
        words.finish();
        GameObject& go = object_at(path);
        // Builds ui_press, ui_release or ui_click; a component counts as a widget here when its
        // type registers an operation of that name.
        const std::string op_name = "ui_" + command;
        for (const auto& c : go.components()) {
            const TypeInfo* info = c->type_info();
            const OperationInfo* op = info ? info->operation(op_name) : nullptr;
            // Components without type data or without the operation are passed over. The first one
            // that has it takes the call and ends the search.
            if (!op) continue;
            if (!go.active_in_hierarchy()) throw ConsoleError("the UI widget at " + path + " is not active");
            op->call(*c, Json());
            return;
        }
        throw ConsoleError("no UI widget at " + path);
    } else if (command == "call") {
        // A path starts with / or tag:; anything else is a class-wide Type.Operation.
        const std::string first = words.next("PATH or Type.Operation");
        if (!first.starts_with('/') && !first.starts_with("tag:")) {
            call_class_member(first, words.rest(), ActiveSceneResolver(engine));
            return;
        }
        GameObject& go = object_at(first);
        const std::string op = words.next("Type.Operation");
        call_member(go, op, words.rest(), ActiveSceneResolver(engine));
    } else if (command == "get") {
        const std::string path = words.next("PATH");
        const std::string field = words.next("Type.Field");
        words.finish();
        const Json value = get_member(object_at(path), field);
        // Joined by hand to keep the order path, field, value; a Json object would sort its keys
        // and put field first. Each part is dumped on its own, so quotes inside a name are still
        // escaped.
        print("{\"path\":" + Json(path).dump(-1, ' ', false, kReplaceBadUtf8) + ",\"field\":" +
              Json(field).dump(-1, ' ', false, kReplaceBadUtf8) + ",\"value\":" +
              tidy_floats(value).dump(-1, ' ', false, kReplaceBadUtf8) + "}");
    } else if (command == "set") {
        GameObject& go = object_at(words.next("PATH"));
        const std::string field = words.next("Type.Field");
        set_member(go, field, words.required_rest("VALUE"), ActiveSceneResolver(engine));
    } else if (command == "pref") {
        const std::string sub = words.next("get, set-int or set-float");
        if (sub == "get") {
            const std::string key(words.required_rest("KEY"));
            const PreferenceValue* v = prefs().find(key);
            // A key that is not stored prints 0.
            Json value = 0;
            if (v && v->type == PreferenceType::Float) value = tidy_floats(static_cast<double>(prefs().get_float(key)));
            else if (v) value = prefs().get_int(key);
            print("{\"key\":" + Json(key).dump(-1, ' ', false, kReplaceBadUtf8) + ",\"value\":" +
                  value.dump(-1, ' ', false, kReplaceBadUtf8) + "}");
        } else if (sub == "set-int" || sub == "set-float") {
            // The key may hold spaces: it is everything up to the last word.
            const std::string_view rest = words.required_rest("KEY and value");
            // For high score 42 the last blank is at index 10, which gives the key high score and
            // the value 42. The rest is already trimmed, so the value cannot be empty.
            const auto space = rest.find_last_of(" \t");
            if (space == std::string_view::npos) throw ConsoleError("missing the value after the key");
            const std::string key(trim(rest.substr(0, space)));
            const std::string_view value = rest.substr(space + 1);
            if (sub == "set-int") {
                const long long v = whole_number(value, "the value");
                // Checked while still a long long: casting 2147483648 to int first would lose the
                // value and hide the overflow.
                if (v < INT32_MIN || v > INT32_MAX) throw ConsoleError("the value " + std::string(value) + " is out of the int range");
                prefs().set_int(key, static_cast<int>(v));
            } else {
                const double v = real_number(value, "the value");
                // The limit is tested on the double, because after the cast an oversized value
                // could no longer be recognised or reported properly.
                if (std::abs(v) > 3.4028234663852886e38) throw ConsoleError("the value " + std::string(value) + " is out of the float range");
                prefs().set_float(key, static_cast<float>(v));
            }
        } else {
            throw ConsoleError("pref takes get, set-int or set-float, not \"" + sub + "\"");
        }
    } else if (command == "expect") {
        const std::string path = words.next("PATH");
        const std::string field = words.next("Type.Field");
        const std::string op_text = words.next("comparison (== != < <= > >=)");
        const auto op = parse_compare_op(op_text);
        if (!op) throw ConsoleError("unknown comparison \"" + op_text + "\" (use == != < <= > >=)");
        const std::string_view expected = words.required_rest("VALUE");
        // Tidied first, so a float field holding 0.1 is compared, and shown in the message, as
        // 0.1.
        const Json actual = tidy_floats(get_member(object_at(path), field));
        // A match prints nothing. A mismatch is thrown like other faults, so it counts as a
        // failure and the script goes on.
        if (!compare_values(actual, *op, expected))
            throw ConsoleError("expected " + field + " " + op_text + " " + std::string(expected) + ", but it is " +
                               actual.dump(-1, ' ', false, kReplaceBadUtf8));
    } else if (command == "screenshot") {
        const std::string file(words.required_rest("FILE"));
        std::string error;
        if (!take_screenshot(file, error)) throw ConsoleError(error.empty() ? "the screenshot failed" : error);
    } else if (command == "stats") {
        // What a scene leaves behind when it goes: live objects and the mixer's live sources.
        words.finish();
        print(json_line({{"scene", engine.scene().name()},
                         {"objects", engine.scene().object_count()},
                         {"sources", audio().mixer().source_count()}}));
    } else if (command == "load-frames") {
        // The frames of the last scene load, up to the new scene's first: what a player waits
        // through behind the loading screen.
        words.finish();
        // The frame loop stores a successful load's figures only after one more frame has run past
        // its activation. A script may therefore need frames 1 between load and this command, or
        // it sees the load before, or none.
        const auto& last = frames_.last_load();
        if (!last) throw ConsoleError("no scene load has finished yet");
        print(json_line({{"scene", last->scene},
                         {"failed", last->failed},
                         {"frames", last->frames},
                         {"total_ms", last->total_ms},
                         {"longest_frame_ms", last->longest_ms},
                         {"longest_frame", last->longest_frame}}));
    } else if (command == "dump") {
        if (words.empty()) {
            print(json_line(dump_scene(engine.scene())));
        } else {
            const std::string path = words.last_path();
            print(json_line(dump_object(object_at(path))));
        }
    } else {
        throw ConsoleError("unknown command \"" + command + "\"");
    }
}

}  // namespace dl
