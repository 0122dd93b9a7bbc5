// Two recordings that draw alike: the same texts and the same records in the same order.
#pragma once

#include <gtest/gtest.h>

#include "render/drawing_surface.h"

namespace kelvaro {

inline void expectSameDrawing(const Recording& a, const Recording& b) {
    EXPECT_EQ(a.texts, b.texts);
    ASSERT_EQ(a.records.size(), b.records.size());
    for (std::size_t i = 0; i < a.records.size(); ++i) {
        const DrawRecord& x = a.records[i];
        const DrawRecord& y = b.records[i];
        ASSERT_TRUE(x.op == y.op && x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d) << "record " << i;
    }
}

}  // namespace kelvaro
