#pragma once
// Clips by name. The built-in set is synthesised once per run, so no audio files ship.
#include "audio/Clip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

class ClipLibrary {
public:
    // Adds the clip, replacing one of the same name.
    void add(std::shared_ptr<const Clip> clip);
    // The clip of that name, or nullptr.
    std::shared_ptr<const Clip> find(std::string_view name) const;
    // Like find, but an unknown name is logged once, naming the clips there are.
    std::shared_ptr<const Clip> get(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

    // "engine", "skid", "skid_grass", "crash", "gear", "indicator", "chime", "purchase",
    // "refusal", "nitro", "siren", "rain" and "music"; made on first use, then shared.
    static const ClipLibrary& standard();

private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

}  // namespace dl
