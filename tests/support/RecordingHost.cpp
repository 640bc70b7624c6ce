#include "RecordingHost.h"

#include "icmd/files/IcmdAddFileToModel.h"
#include "ifile/IfileObject.h"
#include "imodel/model/Imodel.h"

#include <foundation/AcmdManager.h>

RecordingHost::RecordingHost(Imodel* model)
    : m_model(model ? model : &Imodel::GetInstance()), m_previous(m_model->GetHost())
{
    m_model->SetHost(this);
}

RecordingHost::~RecordingHost()
{
    m_queued.clear();
    if (Imodel::IsAlive(m_model) && m_model->GetHost() == this) m_model->SetHost(m_previous);
}

void RecordingHost::DeliverDispatched()
{
    std::vector<IeventBatch> batches;
    batches.swap(m_dispatched);
    for (const IeventBatch& batch : batches) Imodel::GetInstance().SendEvents(batch, false);
}

void RecordingHost::QueueCommand(std::unique_ptr<IcmdAddFileToModel> command)
{
    if (command) m_queued.push_back(std::move(command));
}

void RecordingHost::RunQueued()
{
    while (!m_queued.empty()) {
        const std::unique_ptr<IcmdAddFileToModel> command = std::move(m_queued.front());
        m_queued.erase(m_queued.begin());
        AcmdManager::GetInstance().Run(command.get(), false);
    }
}

void RecordingHost::FileAdded(const IfileObject& file) { netlistNotices.push_back(file.GetFileTitleAndExt()); }
