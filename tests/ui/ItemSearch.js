// Finding a component's inner controls by what they show, so tests need not know the child order.
.pragma library

// The first item of the tree under `item` (itself included, depth first) for which `test` holds.
function findItem(item, test) {
    if (test(item))
        return item
    for (let i = 0; i < item.children.length; ++i) {
        const found = findItem(item.children[i], test)
        if (found)
            return found
    }
    return null
}
