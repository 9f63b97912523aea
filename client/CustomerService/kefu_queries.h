// The questions asked before customer service opens: whether the user may
// reach it, the notice to show first, which customer-service system is in
// use, a place in the agents' queue, and whether leaving messages is limited.
// Each sends one request on the calling thread and waits for it.
#pragma once

#include <string>

namespace cs {

inline constexpr int kQueueTicketExpired = 1190001;

// True at once without a request when nobody is signed in.
bool CheckAuthCode(std::string& error);
// False without a notice to show; a refused notice gives its message and an empty title.
bool GetNotice(std::string& content, std::string& title);
bool IsNewCustomerService();
// True when nobody waits ahead. code: the service's code (1190001 leaves message untouched).
bool ApplyQueue(int& code, std::string& message);
void ClearTicket();
// True when the answer was read; text is the limit's message while leaving messages is limited.
bool GetLeaveMessageLimit(std::string& text);

}  // namespace cs
