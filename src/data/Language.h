#pragma once
// Puts the alternative (Turkish) texts into the listed labels, and the listed drop-downs' own
// alternative entries in place, when the scene starts, if the start scene recorded a Turkish
// device. Later changes to the labels by other code are kept.
#include <string>
#include <vector>

#include "core/Component.h"
#include "ui/Dropdown.h"
#include "ui/Text.h"

class Language final : public dl::Behaviour {
public:
    std::vector<dl::Ref<dl::Text>> Texts;
    // The alternative text of each label, indexed like Texts.
    std::vector<std::string> Strings;
    // Drop-downs whose entries change too; each carries its alternative entries itself.
    std::vector<dl::Ref<dl::Dropdown>> Dropdowns;

    void start() override;

private:
    int Number = 0;
};
