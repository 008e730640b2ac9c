// RGB565 to XRGB8888, each source pixel enlarged to a whole-number block:
// the step between the game's frame and the window. Runs at close to the
// speed of memory on x86-64 (AVX2 where the processor has it, SSE2
// otherwise) and as plain table look-ups elsewhere; every form gives the
// same bits.
#pragma once

#include <cstdint>

namespace platform::sdl {

// The instruction sets the conversion can use, narrowest first.
enum class ConvertIsa { Plain, Sse2, Avx2 };
// The widest this processor runs.
ConvertIsa BestConvertIsa();

// Converts width x height RGB565 pixels to XRGB8888, each source pixel
// becoming a scale x scale block (scale >= 1). Pitches are in bytes; rows
// of source and target must not overlap. Every 5- or 6-bit channel is
// widened by repeating its top bits, so white stays 0xFFFFFF; the unused
// top byte is 0xFF. Whole rows of the block are written once and copied.
void ConvertFrame(const uint16_t* source, int sourcePitch, int width, int height, int scale,
                  uint32_t* target, int targetPitch);
// The same with a chosen instruction set; one the processor lacks falls
// back to BestConvertIsa(). For tests and benchmarks.
void ConvertFrameWith(ConvertIsa isa, const uint16_t* source, int sourcePitch, int width,
                      int height, int scale, uint32_t* target, int targetPitch);

}  // namespace platform::sdl
