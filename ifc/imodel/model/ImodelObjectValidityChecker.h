// Ids for model objects that may die while referenced, so that a holder can
// tell later whether the object it refers to still lives: the checker gives
// each object it is told of the next id (written into the object, T's
// SetObjectId), keeps the ids it gave as valid until the object is deleted,
// and then as deleted. An object made again at the address of a deleted one
// gets a new id.
//
// Design units get no ids from the model (ImodelModule::GetValidityChecker
// is null): the change events know them through IeventModuleRegistry. A
// holder that wants ids makes a checker of its own.
//
// The pairs of object and id are kept per object, in the order they were
// made, so that every operation costs the same whatever the number of
// objects registered.
#pragma once

#include <foundation/Sys.h>

#include <unordered_map>
#include <unordered_set>
#include <vector>

template <class T>
class ImodelObjectValidityChecker {
public:
    // The first id handed out is `firstId`.
    explicit ImodelObjectValidityChecker(int firstId = 0) : m_nextId(firstId) {}
    virtual ~ImodelObjectValidityChecker() = default;

    // Gives the object the next id and records it as valid. The ids kept
    // for the same address whose objects were deleted are forgotten first
    // (a new object where a deleted one stood). Nothing for null.
    virtual void CreatingNewObject(T* object)
    {
        if (object == nullptr) return;
        std::vector<int>& ids = m_ids[object];
        std::erase_if(ids, [this](int id) { return m_deleted.count(id) != 0; });
        const int id = m_nextId++;
        object->SetObjectId(id);
        m_valid.insert(id);
        m_given.push_back(id);
        ids.push_back(id);
    }
    // Moves the object's id from the valid ids to the deleted ones; an id
    // that is not valid (never given, or deleted already) stays as it is.
    // Called while the object still lives.
    virtual void DeletingObject(T* object)
    {
        const int id = GetObjectID(object);
        if (m_valid.erase(id) != 0) m_deleted.insert(id);
    }
    // The id recorded last for the object; -1 for null. An object never
    // recorded takes -1 with the debug line "ERROR: Object not in map"; an
    // id that differs from the one the object holds gives the debug line
    // "ERROR: Calling GetObjectID on an invalid object", and is answered.
    virtual int GetObjectID(T* object)
    {
        if (object == nullptr) return -1;
        int id = -1;
        const auto found = m_ids.find(object);
        if (found == m_ids.end() || found->second.empty())
            SysDebugPrintf("ERROR: Object not in map\n");
        else
            id = found->second.back();
        if (id != object->GetObjectId()) SysDebugPrintf("ERROR: Calling GetObjectID on an invalid object\n");
        return id;
    }

    // Whether the id was given to an object that has not been deleted since.
    bool IsValidID(int id) const { return m_valid.count(id) != 0; }
    // Whether the id was given to an object deleted since.
    bool IsDeletedID(int id) const { return m_deleted.count(id) != 0; }
    // Every id given, in the order given.
    const std::vector<int>& GetAllIDs() const { return m_given; }

private:
    int m_nextId;
    std::unordered_map<const T*, std::vector<int>> m_ids;
    std::unordered_set<int> m_deleted;
    std::unordered_set<int> m_valid;
    std::vector<int> m_given;
};
