/*
 * Installs the host double over the model's previous host and keeps dispatched event batches and
 * queued add-file commands until the test delivers or runs them.
 */
#include "RecordingHost.h"

#include "icmd/files/IcmdAddFileToModel.h"
#include "ifile/IfileObject.h"
#include "imodel/model/Imodel.h"

#include <foundation/AcmdManager.h>

RecordingHostBase::RecordingHostBase(Imodel* model)
    : m_model(model ? model : &Imodel::GetInstance()), m_previous(m_model->GetHost())
{
    m_model->SetHost(this);
}

RecordingHostBase::~RecordingHostBase()
{
    m_queued.clear();
    // Puts the previous host back only while the model lives and still has this double as its
    // host.
    if (Imodel::IsAlive(m_model) && m_model->GetHost() == this) m_model->SetHost(m_previous);
}

void RecordingHostBase::DeliverDispatched()
{
    std::vector<IeventBatch> batches;
    // Swapping empties the kept batches first, so batches dispatched during delivery wait for the
    // next call.
    batches.swap(m_dispatched);
    for (const IeventBatch& batch : batches) Imodel::GetInstance().SendEvents(batch, false);
}

void RecordingHostBase::QueueCommand(std::unique_ptr<IcmdAddFileToModel> command)
{
    if (command) m_queued.push_back(std::move(command));
}

void RecordingHostBase::RunQueued()
{
    while (!m_queued.empty()) {
        // Removes the oldest command before running it, so commands it queues run later in this
        // same loop.
        const std::unique_ptr<IcmdAddFileToModel> command = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        AcmdManager::GetInstance().Run(command.get(), false);
    }
}

void RecordingHostBase::FileAdded(const IfileObject& file) { netlistNotices.push_back(file.GetFileTitleAndExt()); }
