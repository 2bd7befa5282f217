// cms-simulator: serves a looping H.264 clip as a simulated device of any
// family (ROV3 recorder by default, --family for the others) on 127.0.0.1
// and prints its web port, to which the client connects.
#include "FamilySimulators.h"
#include "SimClip.h"
#include "SimRov3Playback.h"
#include "SimRov3Recorder.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <iterator>

namespace {

// A few recordings of yesterday and today for the search page to find: spans
// on every channel, with events and files over the same times.
void addDemoRecordings(sim::SimRov3Playback::Config& config) {
  // Local midnight of today; the spans below are offsets in seconds from the midnight of their
  // day.
  const QDateTime midnight(QDate::currentDate(), QTime(0, 0));
  using Record = sim::SimRov3Playback::Record;
  const uint32_t kinds[] = {0x2, 0x4, 0x1, 0x8};
  for (int day = -1; day <= 0; ++day) {
    const auto base = static_cast<uint32_t>(midnight.addDays(day).toSecsSinceEpoch());
    for (uint32_t channel = 0; channel < 4; ++channel) {
      // The second span starts ten minutes later and the third lasts fifteen minutes longer with
      // each channel, so the channels can be told apart. Channel 2 gets 08:20 to 09:30 and 13:00
      // to 13:45. Today's spans are added whatever the time is now, so some may still lie ahead.
      const uint32_t spans[][2] = {{1 * 3600, 3 * 3600}, {8 * 3600 + channel * 600, 9 * 3600 + 1800},
                                   {13 * 3600, 13 * 3600 + 900 * (channel + 1)}, {20 * 3600, 22 * 3600}};
      for (size_t i = 0; i < std::size(spans); ++i) {
        const uint32_t start = base + spans[i][0], end = base + spans[i][1];
        // The same start and end go into three records that differ in their first field, which
        // makes 2 days x 4 channels x 4 spans x 3 = 96 records in all.
        config.records.append(Record{1, channel, start, end, 0});
        // Adding the channel shifts the order of the kinds, so that each channel has all four but
        // starts with another one: channel 1 takes 0x4, 0x1, 0x8, then 0x2.
        config.records.append(Record{2, channel, start, end, kinds[(i + channel) % 4]});
        config.records.append(Record{3, channel, start, end, i == 0 ? 0x80000000u : 0x40000000u});
      }
    }
  }
}

// With port 0 the system was to choose, so there is no number to name and no other simulator to
// suspect.
QString cannotListen(quint16 port) {
  if (port == 0) return QStringLiteral("cannot listen on 127.0.0.1\n");
  return QStringLiteral("cannot listen on 127.0.0.1 port %1 (is another simulator still running there?)\n").arg(port);
}

// "<seconds>:<delta ms>": the device clock is set while it streams, at that
// second of its stream clock, by delta ms (negative: back).
bool parseClockStep(const QString& text, sim::SimRov3Recorder::Config::ClockStep* step) {
  // value() gives an empty string for a part that is not there, so text without a colon fails the
  // number checks instead of reading past the list. Text with a second colon is caught by the size
  // test.
  const QStringList parts = text.split(':');
  bool secondsOk = false, deltaOk = false;
  const double seconds = parts.value(0).toDouble(&secondsOk);
  const qint64 deltaMs = parts.value(1).toLongLong(&deltaOk);
  if (parts.size() != 2 || !secondsOk || !deltaOk || seconds < 0 || seconds > 1e6) return false;
  // Stream seconds become a frame number, rounded to the nearest frame. If a frame lasted 40000
  // microseconds, 2 seconds would give 2000000 / 40000 = frame 50.
  step->atFrame = static_cast<uint32_t>(std::llround(seconds * 1e6 / sim::SimRov3Recorder::kFrameMicros));
  // Milliseconds become microseconds and keep their sign: -40 gives -40000.
  step->deltaMicros = deltaMs * 1000;
  return true;
}

// One of a faulty device's misbehaviours, by the name the option takes.
template <typename Kind>
bool parseKind(const QString& text, const QHash<QString, Kind>& kinds, Kind* kind) {
  // An unknown name leaves *kind as the caller set it. Names are matched exactly, including case.
  if (!kinds.contains(text)) return false;
  *kind = kinds.value(text);
  return true;
}

// Numbers, decimal or 0x hex, comma separated, each at most max; false at
// the first that is not one.
bool parseNumbers(const QString& text, uint max, QList<uint>* numbers) {
  // Empty parts are skipped, so an option that was not given yields an empty list and true, not an
  // error.
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    // Base 0 lets the prefix decide the base: "0x401" gives 1025, "401" gives 401. A minus sign
    // makes the conversion fail.
    const uint value = part.trimmed().toUInt(&ok, 0);
    // Numbers read before the bad one stay in the list, so a caller must not use it after false;
    // main exits then.
    if (!ok || value > max) return false;
    numbers->append(value);
  }
  return true;
}

}  // namespace

// Checks the port and fault options, loads the clip, then takes one of two ways: FamilySimulators
// for the families it knows, or the ROV3 recorder set up here. The first way returns before the
// ROV3 options are read, so these have no effect there. A bad port or fault kind exits with 2, the
// other failures found here with 1; otherwise the event loop's result is returned.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Set before the clip is looked for, because the cache directory used for a generated clip
  // contains the application name.
  QCoreApplication::setApplicationName(QStringLiteral("cms-simulator"));
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Simulated ROV3 recorder on 127.0.0.1"));
  parser.addHelpOption();
  // The third argument makes an option take a value, and the fourth is what value() returns when
  // the option is not given. There is no default here, so a missing --clip reads as an empty path
  // and leads to a generated clip.
  const QCommandLineOption clipOption(QStringLiteral("clip"), QStringLiteral("H.264 Annex-B clip to loop."),
                                      QStringLiteral("file"));
  const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("Device user name (admin)."),
                                      QStringLiteral("name"), QStringLiteral("admin"));
  const QCommandLineOption passwordOption(QStringLiteral("password"),
                                          QStringLiteral("Device password (empty unless given)."),
                                          QStringLiteral("password"), QString());
  const QCommandLineOption pieceOption(QStringLiteral("piece-size"),
                                       QStringLiteral("Split frames above this many bytes (0: never)."),
                                       QStringLiteral("bytes"), QStringLiteral("16384"));
  // Without a value name this is a plain switch, read with isSet().
  const QCommandLineOption adpcmOption(QStringLiteral("adpcm"), QStringLiteral("Send IMA ADPCM audio, not A-law."));
  const QCommandLineOption familyOption(QStringLiteral("family"),
                                       QStringLiteral("Device family: rov3, dvr2, ipcamera or pcdvr (rov3)."),
                                       QStringLiteral("family"), QStringLiteral("rov3"));
  const QCommandLineOption lateOption(QStringLiteral("late-second-block"),
                                      QStringLiteral("ROV3: configuration replies in two blocks, the second this "
                                                     "many milliseconds later (0: one block)."),
                                      QStringLiteral("ms"), QStringLiteral("0"));
  const QCommandLineOption clockStepOption(
      QStringLiteral("clock-step-after"),
      QStringLiteral("ROV3: the device clock is set while it streams, this many seconds into its stream, by delta "
                     "ms (negative: back; -40 repeats a stamp); repeatable."),
      QStringLiteral("s:delta ms"));
  const QCommandLineOption brokenOption(
      QStringLiteral("broken-video"),
      QStringLiteral("ROV3: from this many seconds after the start, for that many, every video frame's head claims "
                     "more bytes than the frame holds (the link goes on)."),
      QStringLiteral("from s:for s"));
  const QCommandLineOption omitOption(QStringLiteral("omit-items"),
                                      QStringLiteral("ROV3: configuration item ids (decimal or 0x hex, comma "
                                                     "separated) left out of every reply, as a recorder leaves "
                                                     "out the items it does not have."),
                                      QStringLiteral("ids"));
  const QCommandLineOption portOption(QStringLiteral("port"),
                                      QStringLiteral("Web port, the one a device entry names (0: one the system "
                                                     "chooses)."),
                                      QStringLiteral("port"), QStringLiteral("0"));
  const QCommandLineOption formatFloodOption(
      QStringLiteral("format-before-every-frame"),
      QStringLiteral("ROV3, as a faulty recorder: the channel's video format before every live frame, the same "
                     "one (same) or one whose picture size changes from frame to frame (changing)."),
      QStringLiteral("same|changing"));
  const QCommandLineOption discoveryOption(
      QStringLiteral("discovery"),
      QStringLiteral("A faulty web port: answer, silent, stall (headers and half the answer), flood (an answer "
                     "without end) or trickle (a byte a second) (answer)."),
      QStringLiteral("kind"), QStringLiteral("answer"));
  const QCommandLineOption answersOption(
      QStringLiteral("data-answers"),
      QStringLiteral("A faulty data port: normal, silent (takes the link, never answers) or trickle (every byte "
                     "a second apart) (normal)."),
      QStringLiteral("kind"), QStringLiteral("normal"));
  const QCommandLineOption loseOption(QStringLiteral("lose-commands"),
                                      QStringLiteral("ROV3: commands (0x401 enter configure mode, 0x404 save; comma "
                                                     "separated) the recorder loses: neither carried out nor answered."),
                                      QStringLiteral("commands"));
  const QCommandLineOption loseQueriesOption(QStringLiteral("lose-queries"),
                                             QStringLiteral("ROV3: configuration item ids (comma separated): a query "
                                                            "that asks for one of them is lost, never answered."),
                                             QStringLiteral("ids"));
  const QCommandLineOption lateItemsOption(QStringLiteral("late-items"),
                                           QStringLiteral("ROV3: configuration item ids (comma separated) whose "
                                                          "replies go out --late-ms late; later answers wait behind."),
                                           QStringLiteral("ids"));
  const QCommandLineOption lateSavesOption(QStringLiteral("late-saves"),
                                           QStringLiteral("ROV3: saves (1 for the first; comma separated) whose "
                                                          "acknowledgement goes out --late-ms late; later answers "
                                                          "wait behind."),
                                           QStringLiteral("saves"));
  const QCommandLineOption refuseSavesOption(QStringLiteral("refuse-saves"),
                                             QStringLiteral("ROV3: saves (1 for the first; comma separated) the "
                                                            "recorder refuses: not carried out, answered NO."),
                                             QStringLiteral("saves"));
  const QCommandLineOption lateMsOption(QStringLiteral("late-ms"),
                                        QStringLiteral("ROV3: how late the replies of --late-items and the "
                                                       "acknowledgements of --late-saves go out."),
                                        QStringLiteral("ms"), QStringLiteral("20000"));
  const QCommandLineOption trickleOption(QStringLiteral("trickle-replies"),
                                         QStringLiteral("ROV3: each configuration reply goes out a piece at a time "
                                                        "over this many milliseconds (0: at once)."),
                                         QStringLiteral("ms"), QStringLiteral("0"));
  // An option must be listed here to be recognised. process() itself ends the program on an
  // unknown option and after --help.
  parser.addOptions({clipOption, userOption, passwordOption, pieceOption, adpcmOption, familyOption, lateOption,
                     omitOption, portOption, clockStepOption, brokenOption, formatFloodOption, discoveryOption,
                     answersOption, loseOption, loseQueriesOption, lateItemsOption, lateSavesOption, refuseSavesOption, lateMsOption,
                     trickleOption});
  parser.process(app);

  // Both streams buffer their text. Error messages appear when the streams are destroyed as main
  // returns, while the line with the ports needs an explicit flush because main then stays in the
  // event loop.
  QTextStream out(stdout);
  QTextStream err(stderr);
  bool portRead = false;
  // Read as a wider type than a port needs so that the range can be checked before the cast: 70000
  // is refused here, where quint16 would turn it into 4464.
  const uint port = parser.value(portOption).toUInt(&portRead);
  if (!portRead || port > 65535) {
    err << "--port takes a number from 0 to 65535\n";
    return 2;
  }
  const auto httpPort = static_cast<quint16>(port);
  using Mode = sim::SimHttpResponder::Mode;
  using Answering = sim::SimDeviceServer::Answering;
  // Both are overwritten by parseKind, since the options carry the defaults "answer" and "normal"
  // themselves.
  auto discovery = Mode::Answer;
  auto answering = Answering::Normal;
  const QHash<QString, Mode> discoveries{{"answer", Mode::Answer}, {"silent", Mode::Silent}, {"stall", Mode::StallBody},
                                         {"flood", Mode::FloodUnsized}, {"trickle", Mode::Trickle}};
  const QHash<QString, Answering> answerings{
      {"normal", Answering::Normal}, {"silent", Answering::Silent}, {"trickle", Answering::Trickle}};
  if (!parseKind(parser.value(discoveryOption), discoveries, &discovery) ||
      !parseKind(parser.value(answersOption), answerings, &answering)) {
    err << "--discovery or --data-answers names no known kind\n";
    return 2;
  }

  QString clipPath = parser.value(clipOption);
  if (clipPath.isEmpty()) {
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    clipPath = sim::SimClip::generate(cache, 250, 352, 288);
  }
  // A given path and a generated one both go through load(), so the one test below covers either
  // way.
  const sim::SimClip clip = sim::SimClip::load(clipPath);
  if (clip.isEmpty()) {
    err << "no clip: give one with --clip or install ffmpeg\n";
    return 1;
  }

  const QString family = parser.value(familyOption);
  // "rov3" is not among the names known() accepts, so the default family goes on to the recorder
  // further down.
  if (tools::FamilySimulators::known(family)) {
    // The braces fill Options by position, so their order must follow the order of its fields. The
    // unique_ptr keeps the device alive until exec() has returned.
    const auto device = tools::FamilySimulators::start(
        {family, parser.value(userOption).toUtf8(), parser.value(passwordOption).toUtf8(),
         parser.value(pieceOption).toInt(), httpPort, discovery, answering},
        clip);
    if (!device) {
      err << cannotListen(httpPort);
      return 1;
    }
    return app.exec();
  }

  // Lives on main's stack and so outlasts the event loop that serves it.
  sim::SimRov3Recorder recorder;
  // This must stay a reference: a copy would leave the recorder with its old settings, and the
  // timers below would switch a flag it does not read.
  auto& config = recorder.config();
  config.username = parser.value(userOption).toUtf8();
  config.password = parser.value(passwordOption).toUtf8();
  config.pieceSize = parser.value(pieceOption).toInt();
  config.audioTag = parser.isSet(adpcmOption) ? 0x11 : 6;
  // Copied from audioTag, so --adpcm changes both together.
  config.talkTag = config.audioTag;
  config.autoStream = true;
  config.lateSecondBlockMs = parser.value(lateOption).toInt();
  config.trickleRepliesMs = parser.value(trickleOption).toInt();
  // One delay serves --late-items and --late-saves; which replies are held comes from their lists
  // below.
  config.heldRepliesMs = parser.value(lateMsOption).toInt();
  QList<uint> omitted, late, lost, lostQueries, lateSaves, refusedSaves;
  // The limit of 0xFFFF matches the uint16_t casts below; without it 0x10001 would silently become
  // item 1. The message shows all three lists, as it does not know which one failed.
  if (!parseNumbers(parser.value(omitOption), 0xFFFF, &omitted) ||
      !parseNumbers(parser.value(lateItemsOption), 0xFFFF, &late) ||
      !parseNumbers(parser.value(loseQueriesOption), 0xFFFF, &lostQueries)) {
    err << "not a list of item ids: " << parser.value(omitOption) << " " << parser.value(lateItemsOption) << " "
        << parser.value(loseQueriesOption) << "\n";
    return 1;
  }
  // Commands use the full 32 bits, so here only text that is no such number is refused.
  if (!parseNumbers(parser.value(loseOption), 0xFFFFFFFF, &lost)) {
    err << "not a list of commands: " << parser.value(loseOption) << "\n";
    return 1;
  }
  // The limit keeps each save number well within the int it is cast to below.
  if (!parseNumbers(parser.value(lateSavesOption), 1000000, &lateSaves) ||
      !parseNumbers(parser.value(refuseSavesOption), 1000000, &refusedSaves)) {
    err << "not a list of saves: " << parser.value(lateSavesOption) << " " << parser.value(refuseSavesOption) << "\n";
    return 1;
  }
  // The store is filled only after all the lists have been read without error, and before start(),
  // so the recorder has its faults from the first connection.
  for (uint id : omitted) recorder.configStore().omitted.insert(static_cast<uint16_t>(id));
  for (uint id : late) recorder.configStore().heldReplies.insert(static_cast<uint16_t>(id));
  for (uint command : lost) recorder.configStore().lostCommands.insert(command);
  for (uint id : lostQueries) recorder.configStore().lostQueries.insert(static_cast<uint16_t>(id));
  for (uint save : lateSaves) recorder.configStore().lateSaves.insert(static_cast<int>(save));
  for (uint save : refusedSaves) recorder.configStore().refusedSaves.insert(static_cast<int>(save));
  // values() returns every occurrence of the repeatable option and nothing when it is absent. The
  // steps are appended in command-line order, not sorted by time.
  for (const QString& text : parser.values(clockStepOption)) {
    sim::SimRov3Recorder::Config::ClockStep step;
    if (!parseClockStep(text, &step)) {
      err << "--clock-step-after takes <seconds>:<delta ms>, not " << text << "\n";
      return 1;
    }
    config.clockSteps.append(step);
  }
  if (parser.isSet(brokenOption)) {
    // As in parseClockStep, value() turns a missing part into a failed conversion, and the size
    // test refuses a third part.
    const QStringList span = parser.value(brokenOption).split(':');
    bool fromOk = false, forOk = false;
    const double from = span.value(0).toDouble(&fromOk), length = span.value(1).toDouble(&forOk);
    // The limit applies to the end of the span, not just its start. 1e6 seconds are 1e9
    // milliseconds, which still fits a 32-bit int.
    if (span.size() != 2 || !fromOk || !forOk || from < 0 || length < 0 || from + length > 1e6) {
      err << "--broken-video takes <from s>:<for s>, not " << parser.value(brokenOption) << "\n";
      return 1;
    }
    // The countdown begins here, not when a client connects, and the timers can fire only once
    // exec() runs. "5:3" sets the flag at 5000 ms and clears it at 8000 ms. The captured reference
    // stays valid because the recorder outlives exec().
    QTimer::singleShot(std::chrono::milliseconds(std::llround(from * 1000)), &app,
                       [&config] { config.brokenVideo = true; });
    QTimer::singleShot(std::chrono::milliseconds(std::llround((from + length) * 1000)), &app,
                       [&config] { config.brokenVideo = false; });
  }
  if (parser.isSet(formatFloodOption)) {
    const QString flood = parser.value(formatFloodOption);
    using Flood = sim::SimRov3Recorder::Config::FormatFlood;
    // Checked before the choice below, which would take any word other than "same" as Changing.
    if (flood != QLatin1String("same") && flood != QLatin1String("changing")) {
      err << "--format-before-every-frame takes same or changing, not " << flood << "\n";
      return 1;
    }
    config.formatBeforeEveryFrame = flood == QLatin1String("same") ? Flood::Same : Flood::Changing;
  }
  // Clip, recordings, port and faults are all in place before start(), so that the first client
  // already meets the device as configured.
  recorder.setClip(clip);
  addDemoRecordings(recorder.playback().config());
  recorder.playback().config().lastStreamError = 0;  // it plays what it finds
  recorder.http().setPort(httpPort);
  // The same two faults that FamilySimulators sets for the other families, applied here to the
  // recorder directly.
  recorder.http().setMode(discovery);
  recorder.setAnswering(answering);
  if (!recorder.start()) {
    err << cannotListen(httpPort);
    return 1;
  }
  // The ports are asked for after start(), because with --port 0 the system has chosen one only by
  // then. Qt::endl flushes, so a program reading this output through a pipe gets the line at once.
  out << "http-port=" << recorder.httpPort() << " data-port=" << recorder.port() << " frames=" << clip.frames().size()
      << Qt::endl;
  return app.exec();
}
