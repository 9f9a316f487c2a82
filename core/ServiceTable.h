#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <typeindex>
#include <vector>

namespace Source::Scripts::Infrastructure {

// A table keyed by service type that walks its entries in the container's entry order:
// registration order, except that a new entry takes the position vacated most recently
// (earlier vacated positions are reused later, the last vacated first). Clearing forgets every
// position.
template <class Value>
class ServiceTable {
public:
    bool Contains(std::type_index key) const { return _positions.contains(key); }

    const Value* Find(std::type_index key) const
    {
        auto found = _positions.find(key);
        return found == _positions.end() ? nullptr : &_slots[found->second]->value;
    }

    void Add(std::type_index key, Value value)
    {
        std::size_t position;
        if (!_vacated.empty()) {
            position = _vacated.back();
            _vacated.pop_back();
            _slots[position].emplace(Slot{key, std::move(value)});
        } else {
            position = _slots.size();
            _slots.push_back(Slot{key, std::move(value)});
        }
        _positions.emplace(key, position);
    }

    std::optional<Value> Remove(std::type_index key)
    {
        auto found = _positions.find(key);
        if (found == _positions.end())
            return std::nullopt;
        const std::size_t position = found->second;
        _positions.erase(found);
        std::optional<Value> removed = std::move(_slots[position]->value);
        _slots[position].reset();
        _vacated.push_back(position);
        return removed;
    }

    // Calls visit(value) for every entry in entry order. Entries added meanwhile at new
    // positions are visited too; the container never adds during a walk.
    template <class Visit>
    void ForEach(Visit visit) const
    {
        for (std::size_t i = 0; i < _slots.size(); ++i)
            if (_slots[i])
                visit(_slots[i]->value);
    }

    void Clear()
    {
        _slots.clear();
        _vacated.clear();
        _positions.clear();
    }

private:
    struct Slot {
        std::type_index key;
        Value value;
    };

    std::vector<std::optional<Slot>> _slots;
    std::vector<std::size_t> _vacated;
    std::map<std::type_index, std::size_t> _positions;
};

} // namespace Source::Scripts::Infrastructure
