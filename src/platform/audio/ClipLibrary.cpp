/*
 * Keeps clips by name in shared slots, each holding a finished clip or the maker that will produce
 * it. Lookups and the background worker both go through the slot's made(), whose lock lets one
 * thread make the clip while another wanting it waits. The map itself has no lock, so adding must
 * not run alongside lookups.
 */
#include "audio/ClipLibrary.h"

#include <algorithm>
#include <thread>
#include <utility>

#include "audio/SynthesisedClips.h"
#include "core/Log.h"

namespace dl {
namespace {

struct Registered {
    std::vector<std::pair<std::string, ClipMaker>> named;
    std::vector<ClipMaker> unnamed;
};

Registered& registered() {
    // Built on first call, because registrations run during static initialisation, in no fixed
    // order across source files.
    static Registered makers;
    return makers;
}

// The workers making clips ahead of their use; stopped and joined at exit.
struct Workers {
    std::mutex guard;
    std::vector<std::jthread> threads;
};

Workers& workers() {
    static Workers w;
    return w;
}

}  // namespace

bool register_clip_maker(std::string_view name, ClipMaker make) {
    registered().named.emplace_back(std::string(name), make);
    return true;
}

bool register_clip_maker(ClipMaker make) {
    registered().unnamed.push_back(make);
    return true;
}

std::shared_ptr<const Clip> ClipLibrary::Slot::made() {
    const std::lock_guard lock(guard);
    // A maker that returned nullptr is cleared too, so later lookups return nullptr without
    // running it again.
    if (!clip && make) {
        clip = make();
        make = nullptr;   // made once, even when it made nothing
    }
    return clip;
}

void ClipLibrary::add(std::shared_ptr<const Clip> clip) {
    if (!clip) return;
    auto slot = std::make_shared<Slot>();
    const std::string name = clip->name();
    slot->clip = std::move(clip);
    // A fresh slot replaces the old one, so a worker still holding the old slot cannot overwrite
    // this clip.
    clips_[name] = std::move(slot);
}

void ClipLibrary::add_maker(std::string name, ClipMaker make) {
    if (!make) return;
    auto slot = std::make_shared<Slot>();
    slot->make = make;
    clips_[std::move(name)] = std::move(slot);
}

std::shared_ptr<const Clip> ClipLibrary::find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second->made();
}

std::shared_ptr<const Clip> ClipLibrary::get(std::string_view name) const {
    auto clip = find(name);
    if (!clip) {
        std::string known;
        for (const auto& [n, c] : clips_) known += (known.empty() ? "" : ", ") + n;
        log_once("audio.clip." + std::string(name),
                 "audio: no clip named \"" + std::string(name) + "\" (there are: " + known + ")");
    }
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

std::size_t ClipLibrary::made_count() const {
    std::size_t n = 0;
    for (const auto& [name, slot] : clips_) {
        const std::lock_guard lock(slot->guard);
        if (slot->clip) ++n;
    }
    return n;
}

void ClipLibrary::make_rest_in_background() const {
    std::vector<std::shared_ptr<Slot>> slots;
    for (const auto& [name, slot] : clips_) {
        // Waits if this slot's clip is being made at the moment.
        const std::lock_guard lock(slot->guard);
        if (slot->make) slots.push_back(slot);
    }
    if (slots.empty()) return;   // all made already: no thread
    // The longest first, so it is ready soonest.
    std::stable_partition(slots.begin(), slots.end(), [this](const std::shared_ptr<Slot>& s) {
        // The slot is recognised by its pointer; the others keep their name order: chime, music,
        // rain becomes music, chime, rain.
        const auto music = clips_.find("music");
        return music != clips_.end() && music->second == s;
    });
    Workers& w = workers();
    const std::lock_guard lock(w.guard);
    // The thread owns its list of slots, so it does not depend on the library's lifetime.
    w.threads.emplace_back([slots = std::move(slots)](std::stop_token stop) {
        for (const auto& slot : slots) {
            // Checked between clips only; a maker that has started runs to its end.
            if (stop.stop_requested()) return;
            slot->made();
        }
    });
}

const ClipLibrary& ClipLibrary::standard() {
    static const ClipLibrary library = [] {
        ClipLibrary made;
        for (const auto& [name, make] : effect_clip_makers()) made.add_maker(name, make);
        made.add_maker("music", &synthesise_music_clip);
        // Added after the built-in makers, so a registered clip of the same name replaces the
        // built-in one.
        for (const auto& [name, make] : registered().named) made.add_maker(name, make);
        for (ClipMaker make : registered().unnamed) made.add(make());
        return made;
    }();
    return library;
}

}  // namespace dl
