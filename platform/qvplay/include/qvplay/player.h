// A player joins a data source and a display. start() connects synchronously (0 = connected, else an
// error code) and hands the session to an SDK thread; stop() ends it and waits until that thread has
// made its last callback. stop() may be called from a callback; destroying a player inside one may not.
#pragma once

#include "qvplay/export.h"

class QvDataSource;
class VideoDisplay;

class QVPLAY_API QvPlayer {
 public:
  QvPlayer();
  virtual ~QvPlayer();
  QvPlayer(const QvPlayer&) = delete;
  QvPlayer& operator=(const QvPlayer&) = delete;

  int getId() const { return m_id; }
  // The data source stays the caller's; it must outlive the player's session.
  int setDataSource(QvDataSource* source);
  int setDisplay(VideoDisplay* display);
  // Moves the video of a running session to another display.
  int changeDisplay(VideoDisplay* display);
  int start();
  int stop();

 private:
  int m_id;
  QvDataSource* m_source = nullptr;
  VideoDisplay* m_display = nullptr;
};
