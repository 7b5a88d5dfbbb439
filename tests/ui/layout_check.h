/*
 * Looks up each row's control by name in the form and compares it with the row field by field,
 * adding the name to failure messages.
 */
#pragma once
// Checks a window's controls against its layout table: container, position and caption.
#include <gtest/gtest.h>

#include <span>

#include "forms/control.h"
#include "forms/form.h"

namespace ui::testing {

struct ControlPlace {
    const char* name;
    const char* container;
    int top, left, height, width;
    const char* caption;
};

inline void ExpectPlaces(forms::Form& form, std::span<const ControlPlace> places) {
    for (const ControlPlace& p : places) {
        forms::Control* c = form.Find(p.name);
        // Returns from this function on an unknown name, before the null pointer is used; later
        // rows stay unchecked.
        ASSERT_NE(c, nullptr) << p.name;
        EXPECT_EQ(c->Parent()->Name(), p.container) << p.name;
        EXPECT_EQ(c->Top(), p.top) << p.name;
        EXPECT_EQ(c->Left(), p.left) << p.name;
        EXPECT_EQ(c->Height(), p.height) << p.name;
        EXPECT_EQ(c->Width(), p.width) << p.name;
        EXPECT_EQ(c->Caption(), p.caption) << p.name;
    }
}

}  // namespace ui::testing
