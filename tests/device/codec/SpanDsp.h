#pragma once

// The reference G.711, G.726 and IMA ADPCM coders the codec tests compare with.
#include <cmath>
#include <cstdint>
#include <spandsp/telephony.h>
#include <spandsp/bit_operations.h>
#include <spandsp/g711.h>
#include <spandsp/g726.h>
#include <spandsp/ima_adpcm.h>
