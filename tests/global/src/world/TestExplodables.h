// Sideline explodables made without files for the tests of their callers: each stands at its place with the
// pieces of the row it is given (none by default) and counts the visibility switches made on it.
#pragma once

#include "global/src/world/ExplodableCategoryData.h"
#include "global/src/world/SidelineExplodableManager.h"

#include <memory>
#include <vector>

class TestExplodable : public SidelineExplodable {
public:
    explicit TestExplodable(const zkVector3& at = {}, ExplodableCategoryData* row = nullptr)
        : mpRow(row != nullptr ? row : &mEmptyRow)
    {
        mMatrix.SetIdentity();
        mMatrix.SetTranslation(at);
        Initialize(mpRow->mNumFragmentModels);
    }
    const ExplodableCategoryData* GetCategoryData() const override { return mpRow; }
    void SetUnexplodedModelVisibility(bool visible) override
    {
        mbShown = visible;
        ++mnVisibilityCalls;
    }
    const zkMatrix4& GetWorldMatrix() const override { return mMatrix; }

    zkMatrix4 mMatrix;
    bool mbShown = true;
    int mnVisibilityCalls = 0;

private:
    ExplodableCategoryData mEmptyRow;
    ExplodableCategoryData* mpRow;
};

// A set of test explodables whose intact-model flags a test gives as a list (a list of another length makes a
// new set); the manager is cleaned up with it.
class TestExplodableSet {
public:
    ~TestExplodableSet() { Clear(); }
    void SetFlags(const std::vector<int>& flags)
    {
        if (flags.size() != mExplodables.size()) {
            mExplodables.clear();
            for (size_t i = 0; i < flags.size(); ++i)
                mExplodables.push_back(std::make_unique<TestExplodable>());
        }
        size_t i = 0;
        for (int f : flags)
            mExplodables[i++]->mbIsMainModelVisible = f != 0;
    }
    void Clear()
    {
        mExplodables.clear();
        SidelineExplodableManager::CleanUp();
    }
    // Visibility switches made on the set so far.
    int VisibilityCalls() const
    {
        int n = 0;
        for (const auto& e : mExplodables)
            n += e->mnVisibilityCalls;
        return n;
    }

    std::vector<std::unique_ptr<TestExplodable>> mExplodables;
};
