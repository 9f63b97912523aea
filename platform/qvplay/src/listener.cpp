#include "qvplay/listener.h"

#include "qvplay/customer_p2p.h"

QvDataSourceListener::~QvDataSourceListener() = default;
void QvDataSourceListener::onReconnecting(int) {}
void QvDataSourceListener::onConnected() {}
void QvDataSourceListener::onDisconnected(int) {}
void QvDataSourceListener::onSensorInput(int, int, int, int) {}
void QvDataSourceListener::onSensorInput(int, int) {}
void QvDataSourceListener::onDelayInfo(const char*) {}
void QvDataSourceListener::onControlRequest(int) {}
void QvDataSourceListener::onControlAuthChange(int) {}
void QvDataSourceListener::onControlTime(int) {}
void QvDataSourceListener::onCopyToRemoteRes(int) {}
void QvDataSourceListener::onTransparentMsgReq(int, const char*, const char*) {}
void QvDataSourceListener::onOutputCursor(int) {}
void QvDataSourceListener::onCopyFromRemote(const char*, int) {}

customerp2p::CustomerP2PObserver::~CustomerP2PObserver() = default;
