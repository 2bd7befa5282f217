/*
 * Sets up a live page with a simulated recorder behind it. The constructor prepares the folder,
 * the in-memory keyring and the recorder settings. start() then loads a clip, starts the recorder,
 * joins editor, hub and page, and adds the recorder through the editor as a device. On teardown
 * the page leaves the hub before its resources and the connections go.
 */
#include "LiveWindowRig.h"

#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "live/LiveView.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"

#include <QDir>
#include <QTextStream>

// editor and hub are built from list and file, so those must be declared first; destruction runs
// in reverse.
struct LiveWindowRig::Parts {
  explicit Parts(const QString& folder) : home(folder) {}
  QString home;
  sim::SimRov3Recorder sim;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  LiveView live{{0, 0, 1280, 800}};
};

LiveWindowRig::LiveWindowRig(const QString& home, int channels) {
  QDir(home).removeRecursively();
  platform::Paths::setRoot(home);
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  m_parts = std::make_unique<Parts>(home);
  m_parts->sim.config().autoStream = true;
  m_parts->sim.config().videoInputs = channels;
  // Shifting a 64-bit value by 64 is undefined, so 64 channels or more take the full mask; 4
  // channels give 0b1111.
  m_parts->sim.config().liveMask = channels >= 64 ? ~0ull : (1ull << channels) - 1;
}

LiveWindowRig::~LiveWindowRig() {
  m_parts->hub.setLivePage(nullptr);
  m_parts->live.ReleaseAllResource();
  m_parts->hub.DestroyAllConnect();
}

bool LiveWindowRig::start() {
  QTextStream err(stderr);
  Parts& p = *m_parts;
  const QString clip = sim::SimClip::generate(p.home + "/clip", 100, 352, 288);
  p.sim.setClip(sim::SimClip::load(clip));
  if (clip.isEmpty() || !p.sim.start()) {
    err << "no simulated recorder\n";
    return false;
  }
  p.editor.setDelegate(&p.hub);
  p.hub.setDevicePanel(&p.panel);
  p.hub.setPageShell(&p.shell);
  p.live.setM_pParent(&p.hub);
  p.hub.setLivePage(&p.live);
  p.live.setWindowTitle("Live");
  p.live.show();
  p.live.ResizeUI(false);
  p.editor.OpenForAdd();
  m_item = p.editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(p.sim.httpPort()), "admin", "secret"}).added;
  // The null test comes first because the wait condition dereferences m_item.
  if (!m_item || !linktest::spinUntil([&] { return m_item->m_bConnected(); }, 10000)) {
    err << "the simulated recorder did not log in\n";
    return false;
  }
  return true;
}

LiveView& LiveWindowRig::live() { return m_parts->live; }

DeviceHub& LiveWindowRig::hub() { return m_parts->hub; }
