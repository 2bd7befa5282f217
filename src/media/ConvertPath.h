#pragma once

namespace media {

// The kernels a conversion runs: plain code, or the AVX2 or AVX-512 ones.
enum class ConvertPath { Scalar, Avx2, Avx512 };

}  // namespace media
