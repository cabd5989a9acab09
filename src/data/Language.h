#pragma once
// Puts the alternative (Turkish) texts into the listed labels, and the listed drop-downs' own
// alternative entries in place, when the scene starts, if the start scene recorded a Turkish
// device. Later changes to the labels by other code are kept.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/Dropdown.h"
#include "ui/Text.h"

#define LANGUAGE_FIELDS(FIELD)                                    \
    FIELD(std::vector<dl::Ref<dl::Text>>, Texts)                  \
    /* The alternative text of each label, indexed like Texts. */ \
    FIELD(std::vector<std::string>, Strings)                      \
    /* Drop-downs whose entries change too; each carries its alternative entries itself. */ \
    FIELD(std::vector<dl::Ref<dl::Dropdown>>, Dropdowns)

class Language final : public dl::Behaviour {
public:
    DL_FIELDS(LANGUAGE_FIELDS)

    void start() override;

private:
    int Number = 0;
};
