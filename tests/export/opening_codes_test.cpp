// The bit stream the explorer index's blocks are written in: what a writer puts reads back
// the same, field by field, and a read past the end fails instead of inventing bits.
#include "export/opening_codes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using exporting::BitReader;
using exporting::BitWriter;

enum class Code { Fixed, Rice, Gamma };
struct Field {
    Code code;
    std::uint64_t value;
    int width;  // bits of a fixed field, Rice parameter of a Rice code
};

TEST(OpeningCodes, FieldsOfEveryCodeReadBackInOrder) {
    const std::vector<Field> fields = {
        {Code::Fixed, 0, 1},        {Code::Fixed, 1, 1},         {Code::Fixed, 0x5A, 7},
        {Code::Rice, 0, 0},         {Code::Rice, 5, 0},          {Code::Rice, 37, 2},
        {Code::Rice, 1000, 3},      {Code::Gamma, 1, 0},         {Code::Gamma, 2, 0},
        {Code::Gamma, 123456789, 0}, {Code::Fixed, ~std::uint64_t{0}, 64},
        {Code::Fixed, 0x123456789ull, 33}, {Code::Rice, 70, 0},  {Code::Gamma, ~std::uint64_t{0}, 0},
    };
    BitWriter w;
    for (const Field& f : fields) {
        if (f.code == Code::Fixed) w.Put(f.value, f.width);
        if (f.code == Code::Rice) w.PutRice(f.value, f.width);
        if (f.code == Code::Gamma) w.PutGamma(f.value);
    }
    const std::string bytes = w.Take();
    BitReader r(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        std::uint64_t v = 0;
        bool ok = false;
        if (f.code == Code::Fixed) ok = r.Get(f.width, v);
        if (f.code == Code::Rice) ok = r.GetRice(f.width, v);
        if (f.code == Code::Gamma) ok = r.GetGamma(v);
        ASSERT_TRUE(ok) << "field " << i;
        EXPECT_EQ(v, f.value) << "field " << i;
    }
    // Only the padding of the last byte is left: a gamma code cannot be read from it.
    std::uint64_t v = 0;
    EXPECT_FALSE(r.GetGamma(v));
    EXPECT_FALSE(r.Get(8, v));
}

TEST(OpeningCodes, AnEmptyOrCutStreamFailsEveryRead) {
    BitReader empty(nullptr, 0);
    std::uint64_t v = 0;
    EXPECT_FALSE(empty.Get(1, v));
    EXPECT_FALSE(empty.GetRice(0, v));
    EXPECT_FALSE(empty.GetGamma(v));
    // A unary run of ones that never ends within the bytes.
    const std::uint8_t ones[2] = {0xFF, 0xFF};
    BitReader cut(ones, sizeof ones);
    EXPECT_FALSE(cut.GetRice(2, v));
}

}  // namespace
