#include "qvplay/player.h"

#include <atomic>

#include "qvplay/data_source.h"

namespace {
std::atomic<int> g_nextId{1};
}

QvPlayer::QvPlayer() : m_id(g_nextId++) {}

QvPlayer::~QvPlayer() {
  if (m_source) {
    m_source->stop();
    m_source->m_player = nullptr;
  }
}

int QvPlayer::setDataSource(QvDataSource* source) {
  if (m_source && m_source != source) {
    m_source->stop();
    m_source->m_player = nullptr;
  }
  m_source = source;
  if (m_source) m_source->m_player = this;
  return 0;
}

int QvPlayer::setDisplay(VideoDisplay* display) {
  m_display = display;
  return 0;
}

int QvPlayer::changeDisplay(VideoDisplay* display) {
  m_display = display;
  if (m_source) m_source->changeDisplay(display);
  return 0;
}

int QvPlayer::start() {
  if (!m_source) return -1;
  return m_source->start(m_display);
}

int QvPlayer::stop() {
  if (m_source) m_source->stop();
  return 0;
}
