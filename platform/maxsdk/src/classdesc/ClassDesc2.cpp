/*
 * Looks after the parameter blocks described for a plug-in class. MakeAutoParamBlocks goes through
 * mBlockDescs and either creates a block shared by the class, kept in mClassBlocks, or hands a new
 * block to the owner as a reference. The shared blocks belong to this descriptor and are released
 * with it.
 */
#include "maxsdk/ClassDesc.h"

#include "maxsdk/FunctionPublishing.h" // BaseInterface, which the block headers use
#include "maxsdk/ParamBlock.h"

ClassDesc2::~ClassDesc2() {
    releaseClassParamBlocks();
}

// The list is emptied before any block is deleted, so a lookup made during a deletion cannot find
// a block that is already gone.
void ClassDesc2::releaseClassParamBlocks() {
    std::vector<IParamBlock2*> blocks;
    blocks.swap(mClassBlocks);
    for (IParamBlock2* block : blocks) {
        block->DeleteThis();
    }
}

ParamBlockDesc2* ClassDesc2::GetParamBlockDescByID(const BlockID id) {
    for (ParamBlockDesc2* pbd : mBlockDescs) {
        if (pbd->ID == id) {
            return pbd;
        }
    }
    return nullptr;
}

IParamBlock2* ClassDesc2::GetClassParamBlock(const BlockID id) {
    for (IParamBlock2* block : mClassBlocks) {
        if (block->GetDesc()->ID == id) {
            return block;
        }
    }
    return nullptr;
}

// Shared blocks are made once, however often this runs. Per-object blocks are made on each call
// and replace the owner's reference at ref_no; with a null owner they are skipped.
void ClassDesc2::MakeAutoParamBlocks(ReferenceMaker* owner) {
    for (ParamBlockDesc2* pbd : mBlockDescs) {
        if ((pbd->flags & P_AUTO_CONSTRUCT) == 0) {
            continue;
        }
        if ((pbd->flags & P_CLASS_PARAMS) != 0) {
            if (!GetClassParamBlock(pbd->ID)) {
                mClassBlocks.push_back(CreateParameterBlock2(pbd, nullptr));
            }
        } else if (owner) {
            owner->ReplaceReference(pbd->ref_no, CreateParameterBlock2(pbd, owner));
        }
    }
}

void ClassDesc2::Reset(ReferenceTarget* obj, const BOOL updateUI, const BOOL callSetHandlers) {
    if (!obj) {
        return;
    }
    for (ParamBlockDesc2* pbd : mBlockDescs) {
        // Shared blocks are left alone, as resetting one object must not change the values of the
        // others.
        if ((pbd->flags & P_CLASS_PARAMS) != 0) {
            continue;
        }
        if (IParamBlock2* block = obj->GetParamBlockByID(pbd->ID)) {
            block->ResetAll(updateUI, callSetHandlers);
        }
    }
}

void ClassDesc2::BeginEditParams(IObjParam*, ReferenceMaker* obj, ULONG, Animatable*) {
    mEdited = obj;
}

void ClassDesc2::EndEditParams(IObjParam*, ReferenceMaker* obj, ULONG, Animatable*) {
    // When editing of a new object begins before that of the old one ends, the late end must not
    // clear the new object.
    if (mEdited == obj) {
        mEdited = nullptr;
    }
}

void ClassDesc2::InvalidateUI(ParamBlockDesc2* pbd) {
    // A null descriptor means every block of the class.
    if (pbd) {
        pbd->InvalidateUI();
        return;
    }
    for (ParamBlockDesc2* each : mBlockDescs) {
        each->InvalidateUI();
    }
}

void ClassDesc2::SetUserDlgProc(ParamBlockDesc2* pbd, const MapID map, ParamMap2UserDlgProc* proc) {
    if (pbd) {
        pbd->SetUserDlgProc(map, proc);
    }
}
