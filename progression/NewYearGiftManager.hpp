#pragma once
// The seasonal gift. For now giving it only writes its developer log line; the gift panel and its
// dates come with the seasonal gift.
#include "foundation/Singleton.hpp"

class NewYearGiftManager : public Vornik::Singleton<NewYearGiftManager> {
 public:
  NewYearGiftManager() { wantsUpdate_ = wantsLateUpdate_ = wantsFixedUpdate_ = false; }

  // The gift's advertisement was watched.
  void XMassAdCompleted();
};
