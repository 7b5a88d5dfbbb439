#pragma once
// A control array: elements of one kind under one name, chosen by Index, with one set of
// handlers that receive the Index first. Element 0 exists from the start (place it in its
// container like any control); Load(i) creates element i at run time as a copy of element 0
// (same container, properties and size) that starts hidden; Unload(i) removes it again.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/control.h"

namespace forms {

template <class T>
class ControlArray {
public:
    explicit ControlArray(std::string name) : name_(std::move(name)) {
        auto first = std::make_unique<T>(name_);
        first->index_ = 0;
        Wire(*first, 0);
        elements_.emplace(0, std::move(first));
    }
    ControlArray(const ControlArray&) = delete;
    ControlArray& operator=(const ControlArray&) = delete;
    ~ControlArray() {
        // Run-time elements first, element 0 last.
        while (elements_.size() > 1) elements_.erase(std::prev(elements_.end()));
    }

    const std::string& Name() const { return name_; }

    T& operator[](int index) { return At(index); }
    const T& operator[](int index) const { return const_cast<ControlArray*>(this)->At(index); }
    T& At(int index) {
        auto it = elements_.find(index);
        if (it == elements_.end())
            throw std::out_of_range(name_ + "(" + std::to_string(index) + ") is not loaded");
        return *it->second;
    }
    bool Exists(int index) const { return elements_.count(index) != 0; }
    int Count() const { return static_cast<int>(elements_.size()); }
    int UBound() const { return elements_.rbegin()->first; }
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (const auto& [i, e] : elements_) out.push_back(i);
        return out;
    }

    // Creates element `index` as a hidden copy of element 0, in element 0's container.
    T& Load(int index) {
        if (index < 0) throw std::out_of_range(name_ + ": negative index");
        if (Exists(index))
            throw std::logic_error(name_ + "(" + std::to_string(index) + ") is already loaded");
        T& first = At(0);
        auto e = std::make_unique<T>(first);
        e->index_ = index;
        Wire(*e, index);
        e->SetVisible(false);
        if (Container* parent = first.Parent()) parent->Add(*e);
        T& ref = *e;
        elements_.emplace(index, std::move(e));
        return ref;
    }

    // Removes a run-time element. Element 0 stays for the life of the array.
    void Unload(int index) {
        if (index == 0) throw std::logic_error(name_ + "(0) cannot be unloaded");
        elements_.erase(index);
    }

    // Handlers shared by every element; the Index comes first.
    std::function<void(int index)> Click;
    std::function<void(int index)> DblClick;
    std::function<void(int index)> Change;
    std::function<void(int index)> GotFocus;
    std::function<void(int index)> LostFocus;
    std::function<void(int index, int button, int shift, int x, int y)> MouseDown;

private:
    void Wire(T& e, int i) {
        e.Click = [this, i] { if (Click) Click(i); };
        e.DblClick = [this, i] { if (DblClick) DblClick(i); };
        e.Change = [this, i] { if (Change) Change(i); };
        e.GotFocus = [this, i] { if (GotFocus) GotFocus(i); };
        e.LostFocus = [this, i] { if (LostFocus) LostFocus(i); };
        e.MouseDown = [this, i](int b, int s, int x, int y) {
            if (MouseDown) MouseDown(i, b, s, x, y);
        };
    }

    std::string name_;
    std::map<int, std::unique_ptr<T>> elements_;
};

}  // namespace forms
