// Sample files and their conversion: RIFF/WAVE files read with DOS file
// calls, and sample data converted in place to the mixer's one form (22050
// Hz, signed, 8 bits or 16 with 16-bit output, mono or stereo as the
// output): IMA ADPCM, A-law and mu-law decoded, 16 to 8 bits, unsigned to
// signed, stereo to mono, and the rate changed.
#pragma once

#include <cstdint>
#include <cstdio>

// An open file positioned at the sample data, or null (closed on every
// failure). The data length is at most what the file holds: a longer data
// chunk fails.
FILE* ReadWavHeader(const char* name, uint32_t* length, uint16_t* rate, uint8_t* channels, uint8_t* bits,
                    uint16_t* formatTag, uint16_t* blockAlign);
uint32_t ReadBlocks(FILE* file, uint8_t* buffer, uint32_t count);
// 1 with the whole sample data in a block of the engine's memory, or 0.
int LoadWavFile(const char* name, uint8_t** data, uint32_t* length, uint16_t* rate, uint8_t* channels,
                uint8_t* bits, uint16_t* formatTag, uint16_t* blockAlign);
// Bytes of decoded output of IMA ADPCM data, in 64 bits as four bits of
// data become eight or sixteen; 0 for a block align that cannot hold a
// block's header.
uint64_t ImaDecodedSize(uint32_t length, uint32_t blockAlign, int channels, bool out16);
