#pragma once
// Fields that name content rather than hold it: a template ("effects/Sparks") or a scene ("City").
// As plain strings a misspelt name loads and fails only when it is used; these kinds are checked
// by the content loader when the content is read (through RefResolver::check_template and
// check_scene), so the mistake stops the load. Empty means none.
#include <string>
#include <string_view>
#include <utility>

#include "core/FieldTraits.h"

namespace dl {

template <class Tag>
class ContentName {
public:
    ContentName() = default;
    ContentName(std::string name) : name_(std::move(name)) {}
    ContentName(const char* name) : name_(name) {}

    const std::string& str() const { return name_; }
    operator const std::string&() const { return name_; }
    operator std::string_view() const { return name_; }
    bool empty() const { return name_.empty(); }

    friend bool operator==(const ContentName&, const ContentName&) = default;

private:
    std::string name_;
};

struct TemplateNameTag {};
struct SceneNameTag {};
using TemplateName = ContentName<TemplateNameTag>;
using SceneName = ContentName<SceneNameTag>;

template <class Tag>
struct FieldTraits<ContentName<Tag>> {
    static constexpr bool holds_references = false;
    static std::string kind() { return std::is_same_v<Tag, TemplateNameTag> ? "template" : "scene"; }
    static nlohmann::json to_json(const ContentName<Tag>& n) { return n.str(); }
    static void from_json(const nlohmann::json& j, ContentName<Tag>& out, const RefResolver& resolver) {
        const char* what = std::is_same_v<Tag, TemplateNameTag> ? "a template name" : "a scene name";
        if (!j.is_string()) throw ValueError(std::string("expected ") + what + ", got " + describe_json(j));
        std::string name = j.get<std::string>();
        if (!name.empty()) {
            if constexpr (std::is_same_v<Tag, TemplateNameTag>) resolver.check_template(name);
            else resolver.check_scene(name);
        }
        out = ContentName<Tag>(std::move(name));
    }
};

}  // namespace dl
