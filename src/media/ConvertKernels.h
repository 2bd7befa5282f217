#pragma once

#include <cstdint>

// Row-pair kernels of the colour conversion. A pair is luma rows y0 and y1
// (y1 may equal y0 for a last single row) sharing chroma rows u and v,
// written to d0 and d1. Columns [x0, width) are converted; x0 is even.
namespace media::convert {

struct Tables
{
    const uint8_t* clp;
    const int32_t* crv;
    const int32_t* cbu;
    const int32_t* cgu;
    const int32_t* cgv;
    const int32_t* luma;
};

struct RowPair
{
    const uint8_t* y0;
    const uint8_t* y1;
    const uint8_t* u;
    const uint8_t* v;
    uint8_t* d0;
    uint8_t* d1;  // null for a single last row
};

void ScalarRows(const Tables& t, const RowPair& r, int32_t x0, int32_t width);

// The vector kernels convert as many columns from x0 on as they can in whole
// steps and answer the first column they left for a narrower kernel.
int32_t Avx2Rows(const RowPair& r, int32_t width, int32_t x0);
bool Avx2Supported();
int32_t Avx512Rows(const RowPair& r, int32_t width);
bool Avx512Supported();

// One row of pixels whose luma and chroma samples stand side by side (one
// u and one v per pixel) to 32-bit pixels 0xFFRRGGBB, by the same tables.
// The scalar kernel is the reference; the vector kernels give the same
// pixels and do the columns past their last whole step with masked loads
// and stores, never reading or writing past width.
void ScalarArgbRow(const Tables& t, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width);
void Avx2ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width);
void Avx512ArgbRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width);

// The same for a row of the picture as decoded: one u and one v for each two
// columns (pixel x takes u[x / 2]), reading (width + 1) / 2 chroma samples.
void ScalarArgbRow420(const Tables& t, const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d,
                      int32_t width);
void Avx2ArgbRow420(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width);
void Avx512ArgbRow420(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint32_t* d, int32_t width);
// Two rows of the picture sharing their chroma row (a RowPair whose d0 and
// d1 point to 32-bit pixels), sixty-four columns per step by the arithmetic
// of the 24-bit kernel; answers the first column it left for the one-row
// kernel above.
int32_t Avx512ArgbRows420(const RowPair& r, int32_t width);
// The same, thirty-two columns per step (d1 may be null for one row); a row
// of at least 32 columns is done to its last even column, the last step
// ending at the row's end. Answers the first column it left.
int32_t Avx2ArgbRows420(const RowPair& r, int32_t width);

// A row widened by repeating pixels: d[x] = s[columns[x]] for x < width,
// with columns rising by at most one from each column to the next (so no
// more than sWidth, the pixels of s, are read). The vector kernels move
// whole steps by one load and one permute, the last one under a mask.
// Streamed (AVX2), whole aligned steps are written past the caches, for an
// output that is large and read elsewhere.
void ScalarWidenRow(const uint32_t* s, const int32_t* columns, uint32_t* d, int32_t width);
void Avx2WidenRow(const uint32_t* s, int32_t sWidth, const int32_t* columns, uint32_t* d, int32_t width,
                  bool stream);
void Avx512WidenRow(const uint32_t* s, int32_t sWidth, const int32_t* columns, uint32_t* d, int32_t width);

// Samples picked from a row: d[x] = s[columns[x]] for x < width, columns
// rising, none at or past sWidth. The vector kernel takes sixteen columns
// per step by one byte permute wherever their sources lie within 64 bytes
// (a picture narrowed up to four times), the others one by one.
void ScalarPickRow(const uint8_t* s, const int32_t* columns, uint8_t* d, int32_t width);
// The AVX2 pick, sixteen columns per group, planned once per mapping: a
// group whose sources lie within 64 bytes takes one to four 16-byte loads
// and byte shuffles; any other is picked one by one. A shuffled group is
// written as 16 bytes, past width in the last one, so d needs room for
// PickGroups(width) * 16 bytes.
struct PickGroup
{
    int32_t base;   // the first byte of the loads
    int32_t loads;  // 0: picked one by one
    uint8_t control[4][16];
};
int32_t PickGroups(int32_t width);
void Avx2PickPlan(const int32_t* columns, int32_t width, int32_t sWidth, PickGroup* groups);
void Avx2PickRow(const uint8_t* s, const int32_t* columns, int32_t width, const PickGroup* groups, uint8_t* d);
void Avx512PickRow(const uint8_t* s, int32_t sWidth, const int32_t* columns, uint8_t* d, int32_t width);

}  // namespace media::convert
