package java.util;

/** A growable array of objects. */
public class Vector<E> implements Iterable<E> {
    protected Object[] elementData;
    protected int elementCount;

    public Vector() {
        this(10);
    }

    public Vector(int initialCapacity) {
        if (initialCapacity < 0) {
            throw new IllegalArgumentException();
        }
        elementData = new Object[initialCapacity];
    }

    public int size() {
        return elementCount;
    }

    public boolean isEmpty() {
        return elementCount == 0;
    }

    public int capacity() {
        return elementData.length;
    }

    public void ensureCapacity(int needed) {
        if (needed > elementData.length) {
            int grown = elementData.length * 2 + 1;
            Object[] larger = new Object[grown > needed ? grown : needed];
            for (int i = 0; i < elementCount; i++) {
                larger[i] = elementData[i];
            }
            elementData = larger;
        }
    }

    private void checkIndex(int index, int limit) {
        if (index < 0 || index >= limit) {
            throw new ArrayIndexOutOfBoundsException();
        }
    }

    @SuppressWarnings("unchecked")
    public E elementAt(int index) {
        checkIndex(index, elementCount);
        return (E) elementData[index];
    }

    public E get(int index) {
        return elementAt(index);
    }

    public E firstElement() {
        if (elementCount == 0) {
            throw new NoSuchElementException();
        }
        return elementAt(0);
    }

    public E lastElement() {
        if (elementCount == 0) {
            throw new NoSuchElementException();
        }
        return elementAt(elementCount - 1);
    }

    public void setElementAt(E element, int index) {
        checkIndex(index, elementCount);
        elementData[index] = element;
    }

    public E set(int index, E element) {
        E old = elementAt(index);
        elementData[index] = element;
        return old;
    }

    public void addElement(E element) {
        ensureCapacity(elementCount + 1);
        elementData[elementCount++] = element;
    }

    public boolean add(E element) {
        addElement(element);
        return true;
    }

    public void insertElementAt(E element, int index) {
        if (index < 0 || index > elementCount) {
            throw new ArrayIndexOutOfBoundsException();
        }
        ensureCapacity(elementCount + 1);
        for (int i = elementCount; i > index; i--) {
            elementData[i] = elementData[i - 1];
        }
        elementData[index] = element;
        elementCount++;
    }

    public void removeElementAt(int index) {
        checkIndex(index, elementCount);
        for (int i = index; i < elementCount - 1; i++) {
            elementData[i] = elementData[i + 1];
        }
        elementData[--elementCount] = null;
    }

    public E remove(int index) {
        E old = elementAt(index);
        removeElementAt(index);
        return old;
    }

    public boolean removeElement(Object element) {
        int index = indexOf(element);
        if (index < 0) {
            return false;
        }
        removeElementAt(index);
        return true;
    }

    public void removeAllElements() {
        for (int i = 0; i < elementCount; i++) {
            elementData[i] = null;
        }
        elementCount = 0;
    }

    public void clear() {
        removeAllElements();
    }

    public int indexOf(Object element) {
        for (int i = 0; i < elementCount; i++) {
            if (element == null ? elementData[i] == null : element.equals(elementData[i])) {
                return i;
            }
        }
        return -1;
    }

    public boolean contains(Object element) {
        return indexOf(element) >= 0;
    }

    public Iterator<E> iterator() {
        return new Iterator<E>() {
            private int next;

            public boolean hasNext() {
                return next < elementCount;
            }

            public E next() {
                if (next >= elementCount) {
                    throw new NoSuchElementException();
                }
                return elementAt(next++);
            }
        };
    }

    public Enumeration<E> elements() {
        return new Enumeration<E>() {
            private int next;

            public boolean hasMoreElements() {
                return next < elementCount;
            }

            public E nextElement() {
                if (next >= elementCount) {
                    throw new NoSuchElementException();
                }
                return elementAt(next++);
            }
        };
    }
}
