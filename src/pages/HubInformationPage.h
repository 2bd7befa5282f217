#pragma once

#include <cstdint>

// What the main view's hub hands the information page. Main thread only.
class HubInformationPage {
 public:
  virtual ~HubInformationPage() = default;

  virtual void OnGetNetworkInformation(const uint8_t* data, int length) = 0;
  virtual void OnGetOnlineClientInformation(const uint8_t* data, int length) = 0;
};
