/*
 * Weighs resolutions against each other with fixed factors relative to CIF, using integer
 * arithmetic throughout. Each function matches one exact resolution bit, so a word with several
 * bits set falls to the default like an unknown one. The functions keep no state and can be called
 * in any order.
 */
#include "configure/records/FrameBudget.h"

namespace configure {

QString FrameBudget::title(uint32_t resolution) {
  switch (resolution) {
    case kQCIF: return QStringLiteral("QCIF");
    case kCIF: return QStringLiteral("CIF");
    case kHD1: return QStringLiteral("HD1");
    case kD1: return QStringLiteral("D1");
    case k1080P: return QStringLiteral("1080P");
    case k720P: return QStringLiteral("720P");
    case kWD1: return QStringLiteral("WD1");
    default: return {};
  }
}

int FrameBudget::cost(uint32_t resolution, int rate) {
  switch (resolution) {
    // Integer division rounds down for positive rates: 25 costs 6, and a rate below 4 costs
    // nothing.
    case kQCIF: return rate / 4;
    case kCIF: return rate;
    case kHD1:
    case k720P: return 2 * rate;
    case kD1: return 4 * rate;
    case k1080P:
    case kWD1: return 8 * rate;
    default: return 0;
  }
}

int64_t FrameBudget::cap(uint32_t resolution, int64_t remainder) {
  switch (resolution) {
    case kQCIF: return 4 * remainder;
    case kCIF: return remainder;
    case kHD1:
    case k720P: return remainder / 2;
    // A remainder of 30 allows a rate of 7 at D1, whose cost is 28; a negative remainder gives a
    // result of zero or below.
    case kD1: return remainder / 4;
    case k1080P:
    case kWD1: return remainder / 8;
    default: return 0;
  }
}

uint32_t FrameBudget::RealRate(uint32_t cifRate, uint32_t resolution) {
  switch (resolution) {
    // QCIF is converted one to one here and in UsedRate, unlike in cost and cap, where it weighs a
    // quarter of CIF.
    case kQCIF:
    case kCIF: return cifRate;
    case kHD1:
    case k720P: return cifRate >> 1;
    case kD1: return cifRate >> 2;
    case k1080P:
    case kWD1: return cifRate >> 3;
    default: return 0;
  }
}

uint32_t FrameBudget::UsedRate(uint32_t rate, uint32_t resolution) {
  switch (resolution) {
    case kQCIF:
    case kCIF: return rate;
    case kHD1:
    case k720P: return 2 * rate;
    case kD1: return 4 * rate;
    case k1080P:
    case kWD1: return 8 * rate;
    default: return 0;
  }
}

}  // namespace configure
