#include "playkit/Play/ToolBar/container_base.h"

#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace playkit {

ContainerBase::ContainerBase(CPaintManagerUI* paintManager, LPCTSTR xmlFile) : paintManager_(paintManager) {
  CDialogBuilder builder;
  if (CControlUI* content = builder.Create(xmlFile, nullptr, nullptr, paintManager_, nullptr)) {
    Add(content);
  } else {
    PLOG_E("%ls could not be built", xmlFile);
  }
  if (paintManager_) paintManager_->AddNotifier(this);
}

ContainerBase::~ContainerBase() {
  if (paintManager_ && CPaintManagerUI::IsAlive(paintManager_)) paintManager_->RemoveNotifier(this);
}

}  // namespace playkit
