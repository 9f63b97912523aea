#include "Module/WndBase/ContainerBase.h"

#include "Module/WndBase/WndBaseUI.h"
#include "RequestRecord/operation_data.h"
#include "Util/guarded_run.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

namespace {
CControlUI* Build(CPaintManagerUI* pm, LPCTSTR xml) {
  if (!pm || !xml || !*xml) return nullptr;
  CDialogBuilder builder;
  return builder.Create(xml, nullptr, nullptr, pm, nullptr);
}
}  // namespace

ContainerImpBase::ContainerImpBase(CPaintManagerUI* pm, CDuiString xml) {
  CControlUI* root = Build(pm, xml);
  if (!root) return;
  Add(root);
  pm_ = pm;
  pm_->AddNotifier(this);
  registered_ = true;
}

ContainerImpBase::~ContainerImpBase() {
  if (registered_ && pm_) pm_->RemoveNotifier(this);
}

ContainerBase::ContainerBase(CPaintManagerUI* pm, CDuiString xml) {
  if (CControlUI* root = Build(pm, xml)) Add(root);
  pm_ = pm;
  if (pm_) pm_->AddNotifier(this);
}

ContainerBase::~ContainerBase() {
  if (!pm_) return;
  pm_->RemoveNotifier(this);
  if (filterRegistered_) pm_->RemoveMessageFilter(this);
}

void ContainerBase::OperateServiceEvent(OPERATION_DATA*, bool&) {}

void ContainerBase::EnableMessageFilter() {
  filterRegistered_ = true;
  if (pm_) pm_->AddMessageFilter(this);
}

HWND ContainerBase::GetPaintWindow() const { return pm_ ? pm_->GetPaintWindow() : nullptr; }

CControlUI* ContainerBase::CreateControlFromXml(const CDuiString& xml) { return Build(pm_, xml); }

LRESULT ContainerBase::MessageHandler(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  if (handled || msg != kMsgRequestResult || !wParam) return 0;
  auto* record = reinterpret_cast<OPERATION_DATA*>(wParam);
  if (!util::RunGuarded("panel result", [&] { OperateServiceEvent(record, handled); })) handled = false;
  if (handled) delete record;
  return 0;
}

ContainerBaseUI::ContainerBaseUI(CPaintManagerUI* pm, void* owner, const wchar_t* xml) {
  if (!pm || !owner || !xml || !*xml) return;
  owner_ = owner;
  pm_ = pm;
  m_pManager = pm;
  if (CControlUI* root = Build(pm, xml)) Add(root);
}

CControlUI* ContainerBaseUI::CreateControlFromXml(const CDuiString& xml) { return Build(pm_, xml); }

UControlBase::UControlBase(CPaintManagerUI* pm, void* owner, CDuiString xml) : pm_(pm), owner_(owner) {
  if (CControlUI* root = Build(pm, xml)) Add(root);
}

void UControlBase::OperateServiceEvent(UINT, WPARAM, LPARAM, bool&) {}
