namespace Pavondel2 {}
