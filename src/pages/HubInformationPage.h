#pragma once

#include <QString>

#include <cstdint>

// What the main view's hub hands the information page: only replies of the
// device the page shows (PageDeviceUUID). Main thread only.
class HubInformationPage {
 public:
  virtual ~HubInformationPage() = default;

  // The device the page shows; "" for none (then nothing reaches it).
  virtual QString PageDeviceUUID() const = 0;

  virtual void OnGetNetworkInformation(const uint8_t* data, int length) = 0;
  virtual void OnGetOnlineClientInformation(const uint8_t* data, int length) = 0;
  // The device's link: a lost-link tile state (3 network error, 4 off line)
  // or 2 once it is logged in again.
  virtual void UpdatePlayerChannel(int /*state*/) {}
};
