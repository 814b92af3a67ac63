#pragma once
// The cable cannot rename, so a transfer over it writes each page under its own name. What such a
// transfer has written so far is noted in the app folder, under a lock held while it runs, so
// that the next device command can take back (or finish) a transfer a kill cut short.
#include <memory>
#include <string>
#include <vector>

#include "device/DeviceLink.h"
#include "platform/System.h"

namespace library {

class CableJournal {
  public:
    // A transfer into the handheld folder, in place of the skin files old there.
    CableJournal(const std::string& appDir, const std::string& folder,
                 std::vector<std::string> old);
    // The note goes: the transfer ended whole, one way or the other.
    ~CableJournal();
    CableJournal(const CableJournal&) = delete;
    CableJournal& operator=(const CableJournal&) = delete;

    // The file is about to be created on the handheld (which empties one of that name).
    void Writing(const std::string& name);
    // Every file has arrived: what is left to do is deleting the old files the new skin lacks.
    void Sent();

  private:
    void Save();

    std::string m_note;
    std::unique_ptr<platform::FileLock> m_lock;
    std::string m_folder;
    std::vector<std::string> m_old;
    std::vector<std::string> m_written;
    bool m_sent = false;
};

// Takes back each noted transfer whose writer is gone (its files deleted, and the old skin's rest
// when one of its pages had been written over), or finishes one that had sent everything. One
// line per transfer settled.
std::vector<std::string> RecoverCableTransfers(const std::string& appDir, device::DeviceLink& link);

}  // namespace library
