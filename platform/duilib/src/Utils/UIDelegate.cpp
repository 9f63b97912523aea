#include "duilib/Utils/UIDelegate.h"

#include <algorithm>

namespace DuiLib {

void CEventSource::operator+=(const CDelegateBase& d) {
  if (!d.IsAnonymous())
    for (const auto& x : m_delegates)
      if (x.Equals(d)) return;
  m_delegates.push_back(d);
}

void CEventSource::operator-=(const CDelegateBase& d) {
  m_delegates.erase(
      std::remove_if(m_delegates.begin(), m_delegates.end(), [&](const CDelegateBase& x) { return x.Equals(d); }),
      m_delegates.end());
}

bool CEventSource::operator()(void* param) {
  // A copy: a delegate may add or remove delegates while it runs.
  auto list = m_delegates;
  for (const auto& d : list)
    if (!d(param)) return false;
  return true;
}

}  // namespace DuiLib
