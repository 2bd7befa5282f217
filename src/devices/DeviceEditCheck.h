#pragma once

#include <QString>

#include <cstdint>

class DeviceList;
class DeviceItem;

// What the operator typed into the device editor.
struct DeviceEditInput {
  QString name;
  QString address;
  QString port;
  QString userName;
  QString password;
};

// The field of the editor a refusal is about.
enum class DeviceEditField { None, Name, Address, Port, UserName };

// The editor's checks, in their fixed order; the first fault gives the key
// of its alert. A typed address is reduced to its host part in lower case.
class DeviceEditCheck {
 public:
  static constexpr int kMaxNameLength = 18;
  static constexpr int kUserNameLimit = 32;

  struct Result {
    QString alertKey;  // empty when the input is acceptable
    DeviceEditField field = DeviceEditField::None;  // the one at fault
    QString host;
    int32_t port = 0;
    bool ok() const { return alertKey.isEmpty(); }
  };

  // The input on its own (name, address, port, user name).
  static Result check(const DeviceEditInput& input);
  // A device other than except with the same name, or the same address and
  // port, gives "Server_Name_Exist": the field it is the same in (the name
  // first), None when there is none.
  static DeviceEditField duplicate(const DeviceList& list, const DeviceItem* except, const QString& name,
                                   const QString& host, int32_t port);
  // The host of a typed address, empty when it has none.
  static QString hostOf(const QString& typed);
};
